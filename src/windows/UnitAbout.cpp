/*
 * Builds the About dialog at a fixed 324 by 240 size: a bevelled panel with the program name and
 * the version read from the program file, a maker line, two underlined link labels and two
 * buttons. The dialog is the event filter of its own two link labels, so hovering turns a link
 * blue and releasing a mouse button over it opens its target. Targets are never the labels' text
 * but the stored enciphered strings, deciphered by DecipherText and handed to ShellOpen. The
 * home-page button and the web-site link therefore open the same target.
 */
#include "UnitAbout.h"

#include "Cursors.h"
#include "Fonts.h"
#include "RulerRules.h"
#include "UnitCommon.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

TFrmAbout* FrmAbout = nullptr;

const char* const StoredWebSite = "3263B75EE27127C92D60B400F433698B2A7BA600FE396FC9";
const char* const StoredEmail = "3776AA42E52432952F67B341E33F48832276AE5EFD2E26892870";

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place, Qt::Alignment align,
                  bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    // AlignTop is added to every alignment, so text sits at the top of its fixed rectangle
    // whatever height it is given.
    label->setAlignment(align | Qt::AlignTop);
    label->setFont(FindFont(QStringLiteral("Tahoma"), 11, bold));
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Plain text, so the label never reads its text as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* MakeLink(QWidget* parent, const QString& text, QRect place, QObject* filter) {
    QLabel* link = MakeLabel(parent, text, place, Qt::AlignLeft);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setCursor(Cursors::ForId(crHand));
    // Without the filter the link only looks like one: Enter, Leave and the release reach
    // eventFilter through it.
    link->installEventFilter(filter);
    return link;
}

} // namespace

TFrmAbout::TFrmAbout(const QString& programPath, QPoint centre)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About"));
    setFont(FindFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(324, 240);
    setModal(true);
    QPalette face = palette();
    // Window takes the button colour, so the whole background is button face.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // A raised outer and a lowered inner bevel.
    auto* Panel1 = new QFrame(this);
    Panel1->setGeometry(13, 16, 296, 97);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* inner = new QFrame(Panel1);
    inner->setGeometry(1, 1, 294, 95);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Label1 = MakeLabel(Panel1, QStringLiteral("Tessery Screen Ruler for Linux"), {3, 18, 290, 16},
                       Qt::AlignHCenter, true);
    lblVersion = MakeLabel(Panel1, QStringLiteral("Version ") + GetFileVersionText(programPath),
                           {3, 43, 290, 14}, Qt::AlignHCenter);
    Label3 = MakeLabel(this, QStringLiteral("Made by the Tessery team. Free to use and share."),
                       {4, 126, 315, 13}, Qt::AlignHCenter);
    MakeLabel(this, QStringLiteral("Web Site:"), {56, 153, 73, 13}, Qt::AlignRight);
    MakeLabel(this, QStringLiteral("Support Email:"), {49, 179, 80, 13}, Qt::AlignRight);
    LblWebsite = MakeLink(this, QStringLiteral("www.example.org"), {131, 151, 150, 13}, this);
    LblEmail = MakeLink(this, QStringLiteral("support@example.org"), {131, 177, 150, 13}, this);

    BntClose = new QPushButton(QStringLiteral("Close"), this);
    BntClose->setGeometry(236, 208, 73, 24);
    BntHome = new QPushButton(QStringLiteral("Visit Home Page"), this);
    BntHome->setGeometry(13, 208, 106, 24);
    setTabOrder(BntClose, BntHome);
    BntClose->setDefault(true);
    BntClose->setFocus();
    connect(BntClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(BntHome, &QPushButton::clicked, this, [this] { BntHomeClick(); });

    // Comes after setFixedSize, so the dialog is centred at its final size.
    CentreOn(this, centre);
}

void TFrmAbout::BntHomeClick() {
    ShellOpen(DecipherText(QString::fromLatin1(StoredWebSite)));
}

void TFrmAbout::LblEmailClick() {
    ShellOpen(DecipherText(QString::fromLatin1(StoredEmail)));
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    auto* link = qobject_cast<QLabel*>(watched);
    // qobject_cast yields null for anything but a label, which matches neither link, so all other
    // objects go to the base filter unchanged.
    if (link != LblWebsite && link != LblEmail) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, event->type() == QEvent::Enter
                                                   ? QColor(Qt::blue)
                                                   : this->palette().color(QPalette::WindowText));
        link->setPalette(palette);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (link == LblWebsite)
            BntHomeClick();
        else
            LblEmailClick();
        // Any mouse button's release opens the link; returning true keeps the event from the
        // label.
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
