/*
 * Puts the main window together with the parts that act for it: an archive keeper, a live
 * connection, a batch loader, export commands and a snapshot command, built on the shared Store
 * and the window's services. Three Wire functions connect the window's named menu actions, its
 * snapshot button and the parts' signals and callbacks. Only after that are the parts handed to
 * the window, and then the remembered archive settings and the settings file are applied. Every
 * connection uses the window as its context, so it ends when the window is destroyed.
 */
#include "window_assembly.h"

#include <QFile>
#include <QPushButton>

#include "settings_file.h"
#include "snapshot_command.h"
#include "user_settings.h"

namespace orvinel {
namespace {

// Finds the action by its object name among the window's descendants. A name that is not found
// yields null, and Qt's connect then makes no connection.
QAction* Action(MainWindow& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// The lambdas capture the parts by reference. They are heap objects, so moving their unique_ptrs
// into the window later leaves them where they are. Opening either kind of capture first asks the
// window whether files may be opened now.
void WireCommands(MainWindow& window, BatchLoader& batch, ExportCommands& exports,
                  SnapshotCommand& snapshot) {
  MainWindow* const shown = &window;
  QObject::connect(Action(window, "MnuOpenKISSFile"), &QAction::triggered, shown, [shown, &batch] {
    if (shown->MayOpenFiles()) batch.Open(CaptureKind::Kiss);
  });
  QObject::connect(Action(window, "MenuFileOpen"), &QAction::triggered, shown, [shown, &batch] {
    if (shown->MayOpenFiles()) batch.Open(CaptureKind::HexDump);
  });
  QObject::connect(Action(window, "WriteCSVFile"), &QAction::triggered, shown,
                   [&exports] { exports.WriteCSVFile(); });
  QObject::connect(Action(window, "WriteTLMFile"), &QAction::triggered, shown,
                   [&exports] { exports.WriteTLMFile(); });
  QObject::connect(window.SnapshotButton(), &QPushButton::clicked, shown,
                   [&snapshot] { snapshot.SaveSnapshot(); });
  QObject::connect(Action(window, "MnuInfo"), &QAction::triggered, shown, &MainWindow::ShowAbout);
}

void WireLive(MainWindow& window, LiveConnection& live) {
  MainWindow* const shown = &window;
  // Each block of a pass goes straight to the window, and the connection asks the window whether
  // it can take more records.
  live.SetBlockTaker([shown](const PassBlock& block) { shown->TakePassBlock(block); });
  live.SetReadyForMore([shown] { return shown->ReadyForMoreRecords(); });
  QObject::connect(&live, &LiveConnection::StatusChanged, shown, &MainWindow::ShowLiveStatus);
  QObject::connect(&live, &LiveConnection::FramesArrived, shown, &MainWindow::LiveRefresh);
  QObject::connect(&live, &LiveConnection::RecordingFailed, shown,
                   &MainWindow::TellRecordingFailure);
  QObject::connect(Action(window, "MnuConnect"), &QAction::triggered, shown,
                   &MainWindow::ConnectToServer);
  QObject::connect(Action(window, "MnuDisconnect"), &QAction::triggered, shown,
                   &MainWindow::Disconnect);
}

void WireArchive(MainWindow& window, ArchiveKeeper& keeper) {
  MainWindow* const shown = &window;
  QObject::connect(Action(window, "MnuPreferences"), &QAction::triggered, shown,
                   &MainWindow::ShowPreferences);
  QObject::connect(&keeper, &ArchiveKeeper::RunArchived, shown, &MainWindow::TellArchived);
  QObject::connect(&keeper, &ArchiveKeeper::RunFailed, shown, &MainWindow::TellArchiveFailed);
  QObject::connect(&keeper, &ArchiveKeeper::Archiving, shown, &MainWindow::TellArchiving);
  QObject::connect(&keeper, &ArchiveKeeper::RunFellShort, shown, &MainWindow::TellArchiveFailed);
  QObject::connect(&keeper, &ArchiveKeeper::PassTold, shown,
                   [shown](const QString& text) { shown->ShowStatus(text, true); });
  // Probed carries an empty failure when the archive answered, which picks the first of the two
  // texts.
  QObject::connect(
      &keeper, &ArchiveKeeper::Probed, shown, [shown](const QString& name, const QString& failure) {
        shown->ShowStatus(failure.isEmpty()
                              ? QStringLiteral("The archive at %1 can be reached").arg(name)
                              : QStringLiteral("The archive cannot be reached: %1").arg(failure),
                          true);
      });
}

}  // namespace

std::unique_ptr<MainWindow> AssembleMainWindow(Store& store, PlatformServices services) {
  auto window = std::make_unique<MainWindow>(store, services);
  // The parts take their dialog, message, clock and launcher services from the window's own
  // Services(), not from the argument.
  const PlatformServices& completed = window->Services();
  MainWindow::Parts parts;
  parts.keeper = std::make_unique<ArchiveKeeper>();
  parts.live = std::make_unique<LiveConnection>(store);
  parts.batch = std::make_unique<BatchLoader>(store, *window, *completed.dialog,
                                              *completed.messages, completed.clock);
  parts.exports = std::make_unique<ExportCommands>(store, *window, *completed.messages);
  parts.snapshot =
      std::make_unique<SnapshotCommand>(store, *window, *completed.messages, *completed.launcher);
  WireCommands(*window, *parts.batch, *parts.exports, *parts.snapshot);
  WireLive(*window, *parts.live);
  WireArchive(*window, *parts.keeper);
  parts.snapshot->SetDefaultFolder(
      QFile::encodeName(DefaultPictureFolder(completed.programFolder, completed.picturesFolder))
          .toStdString());
  // Adopt takes the owning pointers after the wiring, so the addresses the connections captured
  // stay valid.
  window->Adopt(std::move(parts));
  // Remembered archive settings go in first, then the settings read from the file.
  window->ApplyArchiveSettings(RememberedArchive());
  window->ApplySettings(
      ReadSettingsFile(SettingsFilePath(completed.programFolder, completed.userConfigFolder)));
  return window;
}

}  // namespace orvinel
