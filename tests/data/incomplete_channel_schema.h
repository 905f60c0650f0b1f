// A table whose last entry lacks its scale: the schema must not compile.
inline constexpr ChannelSpec kChannelSchema[] = {
    {"Sat ID", "", "sat_id", "", "", 1},
    {"OBC Time", "sec", "obc_time", "UTC ", ""},
};
