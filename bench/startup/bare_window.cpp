// The yardsticks for bench_startup: the least a Qt Widgets program does to
// show a main window, and the same window holding one line edit (with
// --line-edit), which is what any window with text pays on top: the desktop's
// font configuration read and a font loaded. It links Qt Widgets only.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    if (QApplication::arguments().contains(QStringLiteral("--line-edit")))
        window.setCentralWidget(new QLineEdit(QStringLiteral("Text")));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
