// The smallest Qt Widgets program that maps one window: the yardstick for the ruler's start-up
// time and memory. With --text the window also shows a line of text, so that the cost of the
// text stack (fontconfig's set-up, the first glyphs) can be told apart from the ruler's own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(500, 100);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("0 1 2 3 4 5 6 7 8 9"), &window);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
