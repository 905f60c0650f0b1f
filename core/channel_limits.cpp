/*
 * Reads an INI-like limits text into channel limits and clock tolerances per satellite, and
 * answers limit questions from them. LimitsParser walks the text line by line and collects one
 * section's bounds and max_offset until the next section or the end. At that point EndSection
 * checks their order and stores them in the LimitsReading, and every problem found becomes a
 * message with its line number. Limits keeps one section per satellite name, with the empty name
 * for the general section; a satellite's own bounds override the general ones one by one. Files
 * are read without blocking and refused past 1 MiB.
 */
#include "channel_limits.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "number_text.h"

namespace orvinel {
namespace {

// A limits file is a page of text; a bigger one is not a limits file.
constexpr std::size_t kLargestLimitsFile = 1 << 20;
constexpr std::string_view kClockKey = "max_offset";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  // For example, "  x \r" gives first 2 and last 2, hence "x".
  return text.substr(first, last - first + 1);
}

// A number written with ".", whatever the locale; none for anything else.
std::optional<double> PlainNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars ignores the locale and accepts no leading '+' or spaces. Because stop must reach
  // the end, "1.5V" is refused, and so are inf and nan.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return {};
  return value;
}

// A section names its channel by the caption the panel shows or by its key
// ("Battery Volt" or "battery_volt").
int ChannelNamed(std::string_view name) {
  // Captions are tried before keys, and the first channel whose caption matches wins.
  for (int k = 0; k < kChannelCount; ++k)
    if (Channel(k).caption == name) return k;
  return ChannelWithKey(name);
}

// The satellite and channel a section names; channel -1 when none.
struct SectionName {
  std::string satellite;
  int channel = -1;
};
SectionName ReadSectionName(std::string_view name) {
  // A name that is a whole channel name gives the general section for that channel. Otherwise, an
  // ending that is a caption or key, preceded by a space, makes the trimmed text before it the
  // satellite. For example, "Sat A Battery Volt" gives satellite "Sat A" and the channel captioned
  // "Battery Volt".
  if (const int channel = ChannelNamed(name); channel >= 0) return {"", channel};
  for (int k = 0; k < kChannelCount; ++k)
    for (const std::string_view ending : {Channel(k).caption, Channel(k).jsonKey}) {
      // The ending must have a space and at least one character before it, so a bare caption never
      // matches here.
      if (name.size() > ending.size() + 1 && name.substr(name.size() - ending.size()) == ending &&
          name[name.size() - ending.size() - 1] == ' ')
        return {std::string(Trimmed(name.substr(0, name.size() - ending.size() - 1))), k};
    }
  return {};
}

int LimitKeyIndex(std::string_view key) {
  for (int k = 0; k < kLimitNameCount; ++k)
    if (kLimitKeys[k] == key) return k;
  return -1;
}

// Present limits must not decrease from red low to red high.
bool InOrder(const ChannelLimits& limits) {
  std::optional<double> previous;
  for (const std::optional<double>& bound : limits.bounds) {
    if (!bound) continue;
    // Absent bounds are skipped. Red low 1 and yellow high 3 with nothing between them is in
    // order, but yellow low 5 with yellow high 3 is not.
    if (previous && *bound < *previous) return false;
    previous = bound;
  }
  return true;
}

class LimitsParser {
 public:
  LimitsReading Read(std::string_view text) {
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      text.remove_prefix(kByteOrderMark.size());
    // The <= makes the text after the last LF a line too, even when it is empty, so a last line
    // without a newline still counts. Once start passes the size, the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++lineNumber_;
      Line(Trimmed(text.substr(start, end - start)));
      start = end + 1;
    }
    EndSection();
    return std::move(reading_);
  }

 private:
  void Tell(int line, const std::string& what) {
    reading_.problems.push_back("line " + std::to_string(line) + ": " + what);
  }

  void Line(std::string_view line) {
    // Comment lines start with ';' or '#' after trimming. A ';' after a value stays part of the
    // value, which then reads as no number.
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line.front() == '[') {
      // A malformed section line is told but leaves the current section open, so the keys that
      // follow still go to it.
      if (line.back() != ']') return Tell(lineNumber_, "a section name ends with ]");
      return StartSection(Trimmed(line.substr(1, line.size() - 2)));
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return Tell(lineNumber_, "neither a [section] nor a key = value line");
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view valueText = Trimmed(line.substr(equals + 1));
    if (!inSection_) return Tell(lineNumber_, "a limit before any [channel] section");
    // Keys under a section with no usable channel are passed over silently, since StartSection
    // told that once.
    if (section_.channel < 0) return;  // the section was told already
    const std::optional<double> value = PlainNumber(valueText);
    const int limit = LimitKeyIndex(key);
    if (limit < 0 && key != kClockKey)
      return Tell(lineNumber_, "'" + std::string(key) +
                                   "' is not a limit (red_low, yellow_low, yellow_high or "
                                   "red_high)");
    if (!value)
      return Tell(lineNumber_,
                  "'" + std::string(valueText) + "' is not a number (written with '.')");
    // Only max_offset reaches here with limit -1.
    if (limit < 0) {
      if (section_.channel != kOnBoardTimeChannel)
        return Tell(lineNumber_, "max_offset belongs in the OBC Time section");
      if (*value < 0) return Tell(lineNumber_, "max_offset is a number of seconds, 0 or more");
      // A later max_offset in the same section replaces an earlier one.
      clockTolerance_ = *value;
      return;
    }
    // Within one section, the last value given for a key holds.
    limits_.bounds[limit] = *value;
  }

  void StartSection(std::string_view name) {
    // The previous section is stored first, so its order problem is told at its own header's line.
    EndSection();
    inSection_ = true;
    sectionLine_ = lineNumber_;
    section_ = ReadSectionName(name);
    if (section_.channel < 0)
      Tell(lineNumber_, "[" + std::string(name) + "] names no channel");
    else if (section_.channel == 0)
      Tell(lineNumber_, "[" + std::string(name) + "] is a text; it has no limits");
    // Channel 0 is a text channel: marked -1, its keys are passed over like those of an unknown
    // section.
    if (section_.channel == 0) section_.channel = -1;
    if (section_.channel > 0) {
      const auto [earlier, first] =
          sectionLines_.try_emplace({section_.satellite, section_.channel}, lineNumber_);
      if (!first) {
        Tell(lineNumber_, "[" + std::string(name) + "] is given again (first at line " +
                              std::to_string(earlier->second) + "); the one at line " +
                              std::to_string(lineNumber_) + " is used");
        // The map keeps the latest line, so a third copy's message names the second copy.
        earlier->second = lineNumber_;
      }
    }
  }

  void EndSection() {
    // A section without a usable channel stores nothing, not even a max_offset.
    if (section_.channel > 0) {
      if (!InOrder(limits_))
        Tell(sectionLine_, "the limits of [" + SectionText() +
                               "] are not in the order red_low, yellow_low, yellow_high, "
                               "red_high; they are not used");
      else  // a section given again replaces the earlier one whole
        reading_.limits.Set(section_.satellite, section_.channel) = limits_;
      // The tolerance is stored even when the section's limits were out of order and dropped.
      if (clockTolerance_) reading_.limits.SetClockTolerance(section_.satellite, *clockTolerance_);
    }
    section_ = {};
    limits_ = {};
    clockTolerance_.reset();
  }

  std::string SectionText() const {
    const std::string caption(Channel(section_.channel).caption);
    // For example, satellite "Sat A" with caption "Battery Volt" gives "Sat A Battery Volt", while
    // the general section gives the caption alone.
    return section_.satellite.empty() ? caption : section_.satellite + " " + caption;
  }

  LimitsReading reading_;
  std::map<std::pair<std::string, int>, int> sectionLines_;  // where each section was last given
  int lineNumber_ = 0;
  bool inSection_ = false;
  int sectionLine_ = 0;
  SectionName section_;
  ChannelLimits limits_;
  std::optional<double> clockTolerance_;
};

}  // namespace

// Returns the first crossing in the order red low, red high, yellow low, yellow high. With red low
// 1 and yellow low 3, value 0.5 gives red low and value 2 gives yellow low. A value equal to a
// bound is no crossing.
std::optional<LimitCrossing> CrossingOf(const ChannelLimits& limits, double value) {
  // Red before yellow: the worst crossing is the one told.
  for (const LimitName name :
       {LimitName::RedLow, LimitName::RedHigh, LimitName::YellowLow, LimitName::YellowHigh}) {
    const std::optional<double>& bound = limits[name];
    if (!bound) continue;
    const bool low = name == LimitName::RedLow || name == LimitName::YellowLow;
    if (low ? value < *bound : value > *bound) return LimitCrossing{name, *bound};
  }
  return {};
}

std::string CrossingText(const LimitCrossing& crossing, std::string_view unit,
                         char decimalSeparator) {
  static constexpr NumberedArray<std::string_view, kLimitNameCount> kWords = {
      "below red low ", "below yellow low ", "above yellow high ", "above red high "};
  // kWords is indexed by the LimitName's value, so its entries keep the enum's order.
  std::string text(kWords[static_cast<int>(crossing.limit)]);
  text += NumberText(crossing.bound, decimalSeparator);
  // The unit follows after one space, and nothing is added when the unit is empty.
  if (!unit.empty()) (text += ' ') += unit;
  return text;
}

const Limits::Section* Limits::Of(std::string_view satellite) const {
  const auto found = sections_.find(satellite);
  return found == sections_.end() ? nullptr : &found->second;
}

ChannelLimits Limits::For(std::string_view satellite, int channel) const {
  ChannelLimits limits;
  // Starts from the general section's bounds, then each bound that the satellite's own section
  // sets replaces the general one. For example, general red low 1 and red high 9 with an own red
  // high 8 give 1 and 8.
  if (const Section* general = Of("")) limits = general->channels[channel];
  if (const Section* own = satellite.empty() ? nullptr : Of(satellite))
    for (int k = 0; k < kLimitNameCount; ++k) {
      if (own->channels[channel].bounds[k]) limits.bounds[k] = own->channels[channel].bounds[k];
    }
  return limits;
}

std::optional<LimitCrossing> Limits::Check(std::string_view satellite, int channel,
                                           double value) const {
  // With no sections at all, nothing is checked and no limits are built.
  if (sections_.empty()) return {};
  return CrossingOf(For(satellite, channel), value);
}

double Limits::ClockTolerance(std::string_view satellite) const {
  // The satellite's own tolerance comes first, then the general one, then kDefaultClockTolerance.
  if (const Section* own = satellite.empty() ? nullptr : Of(satellite))
    if (own->clockTolerance) return *own->clockTolerance;
  if (const Section* general = Of(""))
    if (general->clockTolerance) return *general->clockTolerance;
  return kDefaultClockTolerance;
}

ChannelLimits& Limits::Set(const std::string& satellite, int channel) {
  // operator[] creates the satellite's section on first use, with all bounds empty.
  return sections_[satellite].channels[channel];
}

void Limits::SetClockTolerance(const std::string& satellite, double seconds) {
  sections_[satellite].clockTolerance = seconds;
}

LimitsReading ReadLimitsText(std::string_view text) {
  return LimitsParser().Read(text);
}

namespace {

// How long a named pipe may take to give its whole text.
constexpr int kPipeMilliseconds = 5000;

// The text of a file, read without blocking: a plain file is ready at once,
// and a pipe nobody writes to is refused once kPipeMilliseconds have passed,
// never waited on for ever.
Result<std::string> ReadText(int fd) {
  std::string text;
  char block[4096];
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPipeMilliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd watched{fd, POLLIN, 0};
    // Each wait is for the time left before one overall deadline, so a writer that trickles the
    // text gets 5 s in all, not 5 s per block.
    const int ready =
        ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Result<std::string>::Failed(std::strerror(errno));
    if (ready == 0)
      return Result<std::string>::Failed(
          "not a plain file, and nothing wrote the limits to it within 5 s");
    const ssize_t got = ::read(fd, block, sizeof block);
    // A non-blocking descriptor can still give EAGAIN after poll reported it ready; the loop then
    // polls again.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return Result<std::string>::Failed(std::strerror(errno));
    // Zero bytes means the end of a file, or a pipe whose writers have all closed.
    if (got == 0) return text;
    text.append(block, static_cast<std::size_t>(got));
    // The size is checked after appending, so up to one block past 1 MiB is held before the text
    // is refused.
    if (text.size() > kLargestLimitsFile) return Result<std::string>::Failed(std::strerror(EFBIG));
  }
}

// The file's reading. The user's own file may be missing (no limits); it is
// read only when it is a plain file, so a pipe there cannot hold up the
// window. A file named on the command line may be a pipe; it is opened
// without blocking, so a pipe without a writer is no hang.
Result<LimitsReading> ReadLimits(const std::string& path, bool usersOwn) {
  // O_NONBLOCK lets opening a FIFO for reading return at once even without a writer, and ReadText
  // then waits for one at most 5 s.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Only the user's own file may be missing, which gives an empty reading; a named file that is
  // missing fails.
  if (fd < 0 && errno == ENOENT && usersOwn) return LimitsReading{};
  if (fd < 0) return Result<LimitsReading>::Failed(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    // errno is saved before close, since close may change it.
    const int error = errno;
    ::close(fd);
    return Result<LimitsReading>::Failed(std::strerror(error));
  }
  // The user's own path must be a regular file, whereas a named path may be a pipe or a device.
  if (usersOwn && !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Result<LimitsReading>::Failed("not a plain file");
  }
  const Result<std::string> text = ReadText(fd);
  ::close(fd);
  if (!text.ok()) return Result<LimitsReading>::Failed(*text.failure());
  return ReadLimitsText(text.value());
}

}  // namespace

Result<LimitsReading> ReadLimitsFile(const std::string& path) {
  return ReadLimits(path, false);
}

Result<LimitsReading> ReadUserLimits() {
  return ReadLimits(DefaultLimitsPath(), true);
}

std::string DefaultLimitsPath() {
  // Only an absolute XDG_CONFIG_HOME is used; otherwise the path is built under HOME.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/orvinel/limits.ini";
  const char* home = std::getenv("HOME");
  // Without HOME, the path becomes /.config/orvinel/limits.ini.
  return std::string(home ? home : "") + "/.config/orvinel/limits.ini";
}

}  // namespace orvinel
