// The About box: name, version, maker and the web-site and e-mail links.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    // Built afresh for every opening; the version line is read from `programPath`.
    TFrmAbout(const QString& programPath, QPoint centre);

    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* Label3;
    QLabel* LblWebsite;
    QLabel* LblEmail;
    QPushButton* BntHome;
    QPushButton* BntClose;

    void BntHomeClick();
    void LblEmailClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The box while it is open.
extern TFrmAbout* FrmAbout;

// The stored link targets, enciphered.
extern const char* const StoredWebSite;
extern const char* const StoredEmail;
