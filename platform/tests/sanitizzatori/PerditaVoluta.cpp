// Built only by the sanitizer script, which expects LeakSanitizer to report this program's leak:
// a window's key handler that loses what it allocated and then throws, through Qt's delivery of
// the event, to the application object, as an error of the program's windows may. What Qt
// allocated on that path is suppressed (scripts/lsan.supp); the program's own leak must still be
// reported, and alone.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <stdexcept>

namespace {

class Applicazione : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* destinatario, QEvent* evento) override
    {
        try {
            return QApplication::notify(destinatario, evento);
        } catch (const std::exception&) {
            return true;
        }
    }
};

struct Perso {
    char dati[40];
};

class Finestra : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() != Qt::Key_F2)
            return QWidget::keyPressEvent(e);
        Perde();
        throw std::runtime_error("errore della finestra");
    }

private:
    // Out of line, so that no copy of the pointer is left in the handler's frame.
    static void Perde() { new Perso{}; }
};

}  // namespace

int main(int argc, char** argv)
{
    Applicazione app(argc, argv);
    Finestra finestra;
    finestra.show();
    QTest::keyClick(&finestra, Qt::Key_F2);
    return 0;
}
