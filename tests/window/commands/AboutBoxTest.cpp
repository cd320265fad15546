// The About box: its controls as designed, the version line, the links and a fresh box per opening.
#include "FontChecks.h"
#include "ProgramFixture.h"
#include "UnitAbout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Adds the program path that the box is built with and a lookup for labels the box has no member
// for.
class AboutBoxTest : public ProgramFixture {
protected:
    QString ProgramPath() const { return ProgramDir() + QStringLiteral("tessery-ruler"); }
    // Returns the first QLabel child whose text matches exactly, or nullptr, which the ASSERT_NE
    // in the control loop then reports under that control's name.
    static QLabel* LabelWithText(const QWidget& box, const char* text) {
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == QLatin1String(text)) return label;
        return nullptr;
    }
};

TEST_F(AboutBoxTest, ControlsStandWhereDesignedWithTheirTexts) {
    Start();
    // Built directly, centred on the point (500, 400) rather than on a ruler.
    TFrmAbout about(ProgramPath(), {500, 400});
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.size(), QSize(324, 240));
    // Centred: 500 - 324 / 2 = 338 and 400 - 240 / 2 = 280.
    EXPECT_EQ(about.pos(), QPoint(500 - 162, 400 - 120));
    QWidget* const panel = about.Label1->parentWidget();
    // Label1 must sit on a panel of its own, so that Panel1's geometry below is checked on a real
    // panel.
    ASSERT_NE(panel, &about);
    EXPECT_EQ(about.lblVersion->parentWidget(), panel);

    struct Control {
        const char* name;
        const QWidget* widget;
        QRect place;
        const char* text; // nullptr: not a text control
    };
    // Places are relative to each widget's parent, so Label1 and lblVersion are measured inside
    // the panel, and the rest inside the box.
    const Control controls[] = {
        {"Panel1", panel, {13, 16, 296, 97}, nullptr},
        {"Label1", about.Label1, {3, 18, 290, 16}, "Tessery Screen Ruler for Linux"},
        {"lblVersion", about.lblVersion, {3, 43, 290, 14}, "Version "},
        {"Label3", about.Label3, {4, 126, 315, 13}, nullptr},
        {"Label2", LabelWithText(about, "Web Site:"), {56, 153, 73, 13}, "Web Site:"},
        {"Label4", LabelWithText(about, "Support Email:"), {49, 179, 80, 13}, "Support Email:"},
        {"LblWebsite", about.LblWebsite, {131, 151, 150, 13}, nullptr},
        {"LblEmail", about.LblEmail, {131, 177, 150, 13}, nullptr},
        {"BntHome", about.BntHome, {13, 208, 106, 24}, "Visit Home Page"},
        {"BntClose", about.BntClose, {236, 208, 73, 24}, "Close"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->geometry(), c.place);
        // Controls without text are checked only for their place.
        if (!c.text) continue;
        // A text control is either a label or a push button; the cast picks which text to read.
        if (auto* label = qobject_cast<const QLabel*>(c.widget))
            EXPECT_EQ(label->text(), QLatin1String(c.text));
        else
            EXPECT_EQ(qobject_cast<const QPushButton*>(c.widget)->text(), QLatin1String(c.text));
    }
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(about.Label1->font().pixelSize(), 11);
    // Drawn in Tahoma and visibly bold: the package's bold Tahoma file draws at regular weight.
    EXPECT_EQ(DrawingFaces(about.Label1->font(), about.Label1->text()),
              QStringList{QStringLiteral("Tahoma")});
    // DrawingFaces and DrawsBold look at how the text is actually drawn, not only at the font's
    // settings.
    EXPECT_TRUE(DrawsBold(about.Label1->font(), about.Label1->text()));
    EXPECT_EQ(DrawingFaces(about.lblVersion->font(), about.lblVersion->text()),
              QStringList{QStringLiteral("Tahoma")});
    EXPECT_TRUE(about.Label1->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_TRUE(LabelWithText(about, "Web Site:")->alignment().testFlag(Qt::AlignRight));
    // Both links are underlined and show some text.
    for (const QLabel* link : {about.LblWebsite, about.LblEmail}) {
        EXPECT_TRUE(link->font().underline());
        EXPECT_FALSE(link->text().isEmpty());
    }
}

TEST_F(AboutBoxTest, CloseHasTheFocusAndTabLeadsToTheHomeButton) {
    Start();
    TFrmAbout about(ProgramPath(), {500, 400});
    about.show();
    // Activated and waited for, so that the focus and the key go to a live active window.
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    EXPECT_EQ(about.focusWidget(), about.BntClose);
    // The Tab key goes to the focused Close button and should move the focus to Home, next in tab
    // order.
    QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(about.focusWidget(), about.BntHome);
}

TEST_F(AboutBoxTest, LinksAndHomeButtonOpenTheDecipheredTargets) {
    Start();
    TFrmAbout about(ProgramPath(), {500, 400});
    about.show();
    const QString site = QStringLiteral("https://www.example.org/");
    const QString mail = QStringLiteral("mailto:support@example.org");
    QTest::mouseClick(about.LblWebsite, Qt::LeftButton);
    QTest::mouseClick(about.LblEmail, Qt::LeftButton);
    QTest::mouseClick(about.BntHome, Qt::LeftButton);
    // Opened records each target in click order; the Home button opens the same site as the web
    // site link.
    EXPECT_EQ(Opened, (QStringList{site, mail, site}));
}

TEST_F(AboutBoxTest, LinksTurnBlueUnderThePointerAndBack) {
    Start();
    TFrmAbout about(ProgramPath(), {500, 400});
    for (QLabel* link : {about.LblWebsite, about.LblEmail}) {
        SCOPED_TRACE(link->text().toStdString());
        const QColor normal = link->palette().color(QPalette::WindowText);
        // The colour must start as something other than blue, or the test could not see the
        // change.
        ASSERT_NE(normal, QColor(Qt::blue));
        QEvent enter(QEvent::Enter);
        // Enter and Leave are sent directly, so no real pointer movement is needed.
        QCoreApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), normal);
    }
}

TEST_F(AboutBoxTest, EachOpeningBuildsAFreshBoxThatLivesOnlyWhileOpen) {
    Start();
    TScreenRuler& ruler = Ruler();
    QStringList versions;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        bool seen = false;
        // The timer fires inside the event loop that menuAboutClick runs while the box is open;
        // seen proves it ran before that call returned.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmAbout, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), FrmAbout);
            // Centred over the 500 x 100 ruler at (262, 134).
            EXPECT_EQ(FrmAbout->pos(), QPoint(262 + (500 - 324) / 2, 134 + (100 - 240) / 2));
            versions << FrmAbout->lblVersion->text();
            // A box that were kept would show this the next time.
            FrmAbout->lblVersion->setText(QStringLiteral("left over"));
            seen = true;
            // Closing ends the modal loop, so menuAboutClick returns and the loop goes on.
            FrmAbout->BntClose->click();
        });
        ruler.menuAboutClick();
        EXPECT_TRUE(seen);
        // The box is gone and FrmAbout is cleared once it closes.
        EXPECT_EQ(FrmAbout, nullptr);
    }
    // Both openings read "Version ", so the text altered in the first box did not carry over.
    EXPECT_EQ(versions, (QStringList{QStringLiteral("Version "), QStringLiteral("Version ")}));
}

} // namespace
