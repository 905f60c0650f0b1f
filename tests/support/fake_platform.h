/*
 * Test doubles for the platform's dialogs, message boxes, process starts and desktop
 * notifications: each records what it was asked and answers from fields the test sets beforehand.
 * Dialog answers are queues taken front first, and an empty queue gives a cancel or an empty path.
 */
#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "file_dialog.h"
#include "messages.h"
#include "platform_services.h"
#include "process_launcher.h"

namespace orvinel::testing {

// Answers each dialog with the next scripted choice (a cancel when none is left).
class ScriptedDialog : public FileDialog {
 public:
  FileChoice ChooseFiles(QWidget*, const QList<FileFilter>& filters,
                         const QString& startFolder) override {
    // Filters and start folder are recorded before the queue is looked at, so a cancel still
    // leaves them for the test to check.
    shownFilters.append(filters);
    startFolders.append(startFolder);
    if (answers.empty()) return {FileChoice::Outcome::Cancelled, {}};
    FileChoice next = answers.front();
    answers.pop_front();
    return next;
  }
  QString ChooseRecordingFile(QWidget*, const QList<FileFilter>&,
                              const QString& proposed) override {
    proposedRecordings.append(proposed);
    if (recordingAnswers.empty()) return {};
    const QString next = recordingAnswers.front();
    recordingAnswers.pop_front();
    return next;
  }
  std::deque<FileChoice> answers;
  QList<QList<FileFilter>> shownFilters;
  QStringList startFolders;
  // The filters and proposed name are kept even when no answer is queued and the dialog returns an
  // empty path.
  QString ChooseFileToWrite(QWidget*, const QList<FileFilter>& filters,
                            const QString& proposed) override {
    writeFilters.append(filters);
    proposedWrites.append(proposed);
    if (writeAnswers.empty()) return {};
    const QString next = writeAnswers.front();
    writeAnswers.pop_front();
    return next;
  }
  // Each queue serves only its own dialog: recording answers never feed ChooseFileToWrite or
  // ChooseFiles.
  std::deque<QString> recordingAnswers;
  QStringList proposedRecordings;
  std::deque<QString> writeAnswers;
  QList<QList<FileFilter>> writeFilters;
  QStringList proposedWrites;
};

// For entries in asked, text holds the question and icon is None.
struct ShownMessage {
  QString caption;
  QString text;
  MessageIcon icon;
};

class RecordingMessages : public Messages {
 public:
  void Show(QWidget*, const QString& caption, const QString& text, MessageIcon icon) override {
    shown.append({caption, text, icon});
  }
  bool Ask(QWidget*, const QString& caption, const QString& question) override {
    // Questions are kept apart from shown messages, so a test can count each kind on its own.
    asked.append({caption, question, MessageIcon::None});
    return answer;
  }
  QList<ShownMessage> shown;
  QList<ShownMessage> asked;
  bool answer = true;  // to every question
};

}  // namespace orvinel::testing

namespace orvinel::testing {

// Records every start; says it started unless told the program is missing.
class RecordingLauncher : public ProcessLauncher {
 public:
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    starts.append({program, arguments});
    // The start is recorded even when found is false.
    return found;
  }
  bool found = true;
  QList<QPair<QString, QStringList>> starts;
};

}  // namespace orvinel::testing

namespace orvinel::testing {

// Keeps what the desktop would have been told.
class RecordingNotifier : public Notifier {
 public:
  void Notify(const QString& title, const QString& text) override { told.append({title, text}); }
  QList<QPair<QString, QString>> told;
};

}  // namespace orvinel::testing
