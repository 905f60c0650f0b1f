/*
 * Reads the command line without a Qt application object and finds out whether a display and the
 * export tool are at hand. ParseStartOptions turns argv's bytes into an action, a help, version or
 * error text, and the files to read, which keep their original bytes. HasDisplay looks only at
 * environment variables and argv, and ExportToolPlace only at the filesystem.
 */
#include "start_options.h"

#include <QCommandLineParser>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "program_info.h"
#include "program_version.h"
#include "widget_look.h"

namespace orvinel {

StartOptions ParseStartOptions(const QByteArrayList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows the telemetry beacons of TY-series satellites from KISS captures "
                     "and hex-dump logs: browse the records, plot a channel, write reports."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption history(
      QStringLiteral("history"),
      QStringLiteral("Open the History window over the archive as well (File > History)."));
  parser.addOption(history);
  parser.addPositionalArgument(
      QStringLiteral("files"),
      QStringLiteral("Captures (.kss) and hex-dump logs (.txt) to read as one batch, as if "
                     "chosen with File > Open KISS File."),
      QStringLiteral("[FILE...]"));

  // Qt's own options are Qt's to read: they are let through, unlisted.
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "display", "geometry",
                           "style", "stylesheet", "session", "name", "title"}) {
    // Qt's options that take a value are declared with one, so that value is not taken for a file.
    QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qtOption);
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption qtFlag(QString::fromLatin1(name));
    qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qtFlag);
  }
  // This makes "-platform xcb" read as the long option platform, not as single letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

  QStringList texts;
  for (const QByteArray& argument : arguments) texts << QString::fromLocal8Bit(argument);
  // parse() reports a failure instead of exiting, so the error comes back as text.
  const bool parsed = parser.parse(texts);
  StartOptions options;
  options.history = parsed && parser.isSet(history);
  // Help is checked before version, and version before the parse error.
  if (parser.isSet(help)) {
    options.action = StartOptions::Action::Help;
    // Without an application object Qt does not know the program's name.
    options.text =
        parser.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("orvinel"));
  } else if (parser.isSet(version)) {
    options.action = StartOptions::Action::Version;
    options.text = QStringLiteral("orvinel (%1) %2\n").arg(Latin1(kProgramName), Latin1(kVersion));
  } else if (!parsed) {
    options.action = StartOptions::Action::Error;
    options.text = parser.errorText();
  } else {
    // The files keep argv's bytes: a name that is not UTF-8 would lose them
    // in a QString. They come in order, so each is the next argument that reads as it.
    qsizetype next = 1;
    // Example: for orvinel --history a.kss b.txt, next moves from 1 past --history to 2 for a.kss,
    // then to 3 for b.txt; a file with no match left adds nothing.
    for (const QString& file : parser.positionalArguments()) {
      while (next < texts.size() && texts[next] != file) ++next;
      if (next < texts.size()) options.files << arguments[next++];
    }
  }
  return options;
}

bool HasDisplay(int argc, char** argv) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // A variable counts only when it is set and non-empty.
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  // The lengths 10 and 11 are those of "-platform=" and "--platform=".
  for (int k = 1; k < argc; ++k)
    if (std::strcmp(argv[k], "-platform") == 0 || std::strcmp(argv[k], "--platform") == 0 ||
        std::strncmp(argv[k], "-platform=", 10) == 0 ||
        std::strncmp(argv[k], "--platform=", 11) == 0)
      return true;
  return false;
}

std::string ExportToolPlace() {
  std::error_code error;
  // Reading /proc/self/exe gives this program's path on Linux; where that fails the fixed text is
  // returned.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Installed, the two lie side by side; in a build folder the tool is in cli/.
    for (const std::filesystem::path& tool :
         {self.parent_path() / "orvinel-export",
          self.parent_path().parent_path() / "cli" / "orvinel-export"}) {
      std::error_code missing;
      if (std::filesystem::is_regular_file(tool, missing))
        return std::filesystem::weakly_canonical(tool, missing).string();
    }
  }
  // This is a description for the user to read, not a path.
  return "orvinel-export (installed with the package)";
}

}  // namespace orvinel
