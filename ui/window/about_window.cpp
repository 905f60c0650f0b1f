#include "about_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "artwork.h"
#include "edge_group_box.h"
#include "fonts.h"
#include "program_info.h"
#include "program_version.h"
#include "twips.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Places in twips from the window's top left.
constexpr int kWidth = 8610;
constexpr int kHeight = 4245;
constexpr int kLeft = 120;
constexpr int kTop = 120;
constexpr int kTextsRight = 3735;  // the texts' column, left of the picture
constexpr int kPictureLeft = 3960;
constexpr int kPictureTop = 360;
constexpr int kPictureWidth = 4620;
constexpr int kPictureHeight = 2370;
constexpr int kLinksLeft = 1080;
constexpr int kLinkGap = 90;  // kept after a caption grown to its text
// The disclaimer runs from 2880 to 4095 down and to 8535 across, 45 twips short of the picture's
// right edge at 8580.
constexpr int kDisclaimerTop = 2880;
constexpr int kDisclaimerRight = 8535;
constexpr int kDisclaimerBottom = 4095;

// Sets only the height and the name; the width is left to the layout the label goes into.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFixedHeight(height);
  return label;
}

QLabel* AddLink(QWidget* parent, const char* name, const QString& text, int height) {
  QLabel* link = AddLabel(parent, name, text, height);
  // The font is copied, underlined and set back, so its family and size stay those the label
  // inherited.
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  SetColor(link, QPalette::WindowText, QColor(0, 0, 255));
  return link;
}

}  // namespace

QString AboutWindow::VersionLine() {
  // The kVersion text followed by a fixed bracketed text.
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
  // The dialog is deleted when it is closed rather than hidden.
  setAttribute(Qt::WA_DeleteOnClose);
  // Without auto-fill, the white Window colour set next would not be painted behind the children.
  setAutoFillBackground(true);
  SetColor(this, QPalette::Window, Qt::white);
  setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 8.25, QFont::Normal));

  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the conversion falls back to 96 dots per inch.
  const Twips twips(screen ? screen->logicalDotsPerInch() : 96.0);
  setFixedSize(twips(kWidth), twips(kHeight));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  QLabel* title = AddLabel(this, "Label1", Latin1(kProgramName), twips.Span(120, 495));
  title->setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 13.5, QFont::Normal));
  texts->addWidget(title);
  texts->addSpacing(twips.Span(495, 600));
  texts->addWidget(AddLabel(this, "Label3", QStringLiteral("(C) 2018-2026 ") + Latin1(kAuthor),
                            twips.Span(600, 840)));
  texts->addWidget(
      AddLabel(this, "Label10", QStringLiteral("All rights reserved."), twips.Span(840, 1080)));
  QLabel* callSign = AddLabel(this, "Label8", Latin1(kCallSign), twips.Span(1080, 1335));
  QFont bold = callSign->font();
  bold.setWeight(QFont::Bold);
  callSign->setFont(bold);
  texts->addWidget(callSign);
  texts->addSpacing(twips.Span(1335, 1440));

  auto* frame = new EdgeGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  // The frame spans 1440 to 2055 down, 615 twips; margins of 120 on the left, right and bottom and
  // 240 on top leave exactly the 255-twip version line between them.
  frame->setFixedSize(twips(3375), twips.Span(1440, 2055));
  auto* inFrame = new QVBoxLayout(frame);
  inFrame->setContentsMargins(twips(120), twips(240), twips.Span(3255, 3375), twips.Span(495, 615));
  QLabel* version = AddLabel(frame, "Label2", VersionLine(), twips.Span(240, 495));
  version->setAlignment(Qt::AlignCenter);
  inFrame->addWidget(version);
  texts->addWidget(frame);
  texts->addSpacing(twips.Span(2055, 2280));

  // The links stand after their captions, however wide those have grown.
  auto* links = new QGridLayout;
  links->setSpacing(0);
  links->setHorizontalSpacing(twips(kLinkGap));
  // The caption column is at least the span from 120 to 1080 less the 90-twip gap, 870 twips, so
  // short captions put the links at 1080; a wider caption pushes them right, still 90 twips after
  // it.
  links->setColumnMinimumWidth(0, twips.Span(kLeft, kLinksLeft) - twips(kLinkGap));
  links->setColumnStretch(1, 1);
  const int firstLine = twips.Span(2280, 2520);
  const int secondLine = twips.Span(2520, 2775);
  links->addWidget(AddLabel(this, "Label6", QStringLiteral("Homepage:"), firstLine), 0, 0);
  links->addWidget(AddLabel(this, "Label7", QStringLiteral("e-mail:"), secondLine), 1, 0);
  links->addWidget(AddLink(this, "Label4", QStringLiteral("tessvar.example.org"), firstLine), 0, 1);
  links->addWidget(AddLink(this, "Label5", QStringLiteral("tessvar@example.org"), secondLine), 1,
                   1);
  texts->addLayout(links);
  texts->addStretch(1);

  QLabel* picture = AddLabel(this, "Image1", QString(), twips(kPictureHeight));
  picture->setFixedWidth(twips(kPictureWidth));
  picture->setPixmap(QPixmap::fromImage(SatellitePicture()));
  // The picture is stretched to 4620 by 2370 twips whatever its own pixel size.
  picture->setScaledContents(true);
  auto* pictureColumn = new QVBoxLayout;
  pictureColumn->setSpacing(0);
  // 240 twips of space put the picture's top at 360, below the 120 margin.
  pictureColumn->addSpacing(twips.Span(kTop, kPictureTop));
  pictureColumn->addWidget(picture);
  pictureColumn->addStretch(1);

  QLabel* disclaimer = AddLabel(
      this, "Label11",
      QStringLiteral(
          "THIS SOFTWARE IS PROVIDED BY THE AUTHOR \"AS IS\", WITHOUT WARRANTY OF ANY KIND, "
          "EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE IMPLIED WARRANTIES OF "
          "MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE. IN NO EVENT SHALL THE AUTHOR "
          "BE LIABLE FOR ANY DAMAGES OF ANY KIND, DIRECT OR INDIRECT, ARISING FROM THE USE OR "
          "PERFORMANCE OF THIS SOFTWARE."),
      twips.Span(kDisclaimerTop, kDisclaimerBottom));
  disclaimer->setWordWrap(true);
  disclaimer->setFont(NamedFontOr(QStringLiteral("Arial"), 8.25, QFont::Normal));
  disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetColor(disclaimer, QPalette::WindowText, QColor(128, 128, 128));
  auto* disclaimerRow = new QHBoxLayout;
  disclaimerRow->setContentsMargins(0, 0,
                                    twips.Span(kDisclaimerRight, kPictureLeft + kPictureWidth), 0);
  disclaimerRow->addWidget(disclaimer);

  auto* grid = new QGridLayout(this);
  // Margins of 120 left and top, 30 right (8580 to 8610) and 150 below (4095 to 4245).
  grid->setContentsMargins(twips(kLeft), twips(kTop),
                           twips.Span(kPictureLeft + kPictureWidth, kWidth),
                           twips.Span(kDisclaimerBottom, kHeight));
  // 225 twips between the texts and the picture, 105 between the upper row and the disclaimer, and
  // at least 3615 for the texts' column.
  grid->setHorizontalSpacing(twips.Span(kTextsRight, kPictureLeft));
  grid->setVerticalSpacing(twips.Span(2775, kDisclaimerTop));
  grid->setColumnMinimumWidth(0, twips.Span(kLeft, kTextsRight));
  grid->addLayout(texts, 0, 0);
  grid->addLayout(pictureColumn, 0, 1);
  grid->addLayout(disclaimerRow, 1, 0, 1, 2);

  // Comes after the fixed size is set, so the size it finds is final.
  CentreOnScreen(this);
}

}  // namespace orvinel
