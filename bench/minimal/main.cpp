// The smallest Qt Widgets programs that map one window: the yardsticks for the ruler's start-up
// time and memory. With --text the window also shows a line of text, so that the cost of the
// text stack (fontconfig's set-up, the first glyphs) can be told apart from the ruler's own; with
// --label the window is a lone QLabel showing that line, the leanest program that paints text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString line = QStringLiteral("0 1 2 3 4 5 6 7 8 9");
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--label"))) {
        QLabel label(line);
        label.setWindowTitle(QStringLiteral("Minimal"));
        label.resize(500, 100);
        label.show();
        return app.exec();
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(500, 100);
    if (arguments.contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(line, &window);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
