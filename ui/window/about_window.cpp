#include "about_window.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "artwork.h"
#include "fonts.h"
#include "program_info.h"
#include "program_version.h"
#include "twips.h"
#include "widget_look.h"

namespace orvinel {
namespace {

constexpr int kClientWidthTwips = 8610;
constexpr int kClientHeightTwips = 4245;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                 bool wraps = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setWordWrap(wraps);
  if (!wraps) FitCaption(label);
  return label;
}

QLabel* AddLink(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  QLabel* link = AddLabel(parent, name, text, place);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  SetColor(link, QPalette::WindowText, QColor(0, 0, 255));
  return link;
}

}  // namespace

QString AboutWindow::VersionLine() {
  return QStringLiteral("Version ") + Latin1(kVersion) + QStringLiteral("    (06 Nov 2018)");
}

AboutWindow::AboutWindow() {
  setObjectName(QStringLiteral("Info"));
  setWindowTitle(QStringLiteral("Info"));
  setWindowIcon(AppIcon());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  SetColor(this, QPalette::Window, Qt::white);
  setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 8.25, QFont::Normal));

  const QScreen* screen = QGuiApplication::primaryScreen();
  const Twips twips(screen ? screen->logicalDotsPerInch() : 96.0);
  setFixedSize(twips(kClientWidthTwips), twips(kClientHeightTwips));

  QLabel* title = AddLabel(this, "Label1", Latin1(kProgramName), twips.Rect(120, 120, 3615, 375));
  title->setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 13.5, QFont::Normal));
  AddLabel(this, "Label3", QStringLiteral("(C) 2018-2026 ") + Latin1(kAuthor),
           twips.Rect(120, 600, 3255, 255));
  AddLabel(this, "Label10", QStringLiteral("All rights reserved."),
           twips.Rect(120, 840, 3255, 255));
  QLabel* callSign = AddLabel(this, "Label8", Latin1(kCallSign), twips.Rect(120, 1080, 735, 255));
  QFont bold = callSign->font();
  bold.setWeight(QFont::Bold);
  callSign->setFont(bold);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(twips.Rect(120, 1440, 3375, 615));
  QLabel* version = AddLabel(frame, "Label2", VersionLine(), twips.Rect(120, 240, 3135, 255));
  version->setAlignment(Qt::AlignCenter);

  const QLabel* homepage =
      AddLabel(this, "Label6", QStringLiteral("Homepage:"), twips.Rect(120, 2280, 855, 255));
  const QLabel* mail =
      AddLabel(this, "Label7", QStringLiteral("e-mail:"), twips.Rect(120, 2520, 615, 255));
  // The captions grew to their text; the links keep a gap after them.
  const int linksLeft =
      std::max(twips(1080),
               std::max(homepage->geometry().right(), mail->geometry().right()) + 1 + twips(90));
  AddLink(this, "Label4", QStringLiteral("tessvar.example.org"),
          QRect(linksLeft, twips(2280), twips(1815), twips(255)));
  AddLink(this, "Label5", QStringLiteral("tessvar@example.org"),
          QRect(linksLeft, twips(2520), twips(1815), twips(255)));

  QLabel* disclaimer = AddLabel(
      this, "Label11",
      QStringLiteral(
          "THIS SOFTWARE IS PROVIDED BY THE AUTHOR \"AS IS\", WITHOUT WARRANTY OF ANY KIND, "
          "EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE IMPLIED WARRANTIES OF "
          "MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE. IN NO EVENT SHALL THE AUTHOR "
          "BE LIABLE FOR ANY DAMAGES OF ANY KIND, DIRECT OR INDIRECT, ARISING FROM THE USE OR "
          "PERFORMANCE OF THIS SOFTWARE."),
      twips.Rect(120, 2880, 8415, 1215), true);
  disclaimer->setFont(NamedFontOr(QStringLiteral("Arial"), 8.25, QFont::Normal));
  disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetColor(disclaimer, QPalette::WindowText, QColor(128, 128, 128));

  QLabel* picture = AddLabel(this, "Image1", QString(), twips.Rect(3960, 360, 4620, 2370));
  picture->setPixmap(QPixmap::fromImage(SatellitePicture()));
  picture->setScaledContents(true);

  CentreOnScreen(this);
}

}  // namespace orvinel
