// The product's channels and a tenth one, for the test build that shows a new
// channel reaches the record, the table and the JSON lines.
inline constexpr ChannelSpec kChannelSchema[] = {
    {"Sat ID", "", "sat_id", "", "", 1},
    {"OBC Time", "sec", "obc_time", "UTC ", "", 1},
    {"Uptime", "sec", "uptime", "UP ", "", 1},
    {"Battery Volt", "V", "battery_volt", "V", "", 1},
    {"Solar Curr", "mA", "solar_curr", "A", "", 1000},
    {"Battery Curr", "mA", "battery_curr", "A", "", 1000},
    {"OBC Temp", "C", "obc_temp", "OBC ", "C", 1},
    {"EPS Temp", "C", "eps_temp", "C", "EPS ", 1},
    {"runnig Mode", "", "running_mode", "", "", 1},
    {"RSSI", "dBm", "rssi", "RSSI ", "dBm", 1},
};
