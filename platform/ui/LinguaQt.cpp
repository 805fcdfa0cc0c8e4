#include "platform/ui/LinguaQt.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace LinguaQt {

namespace {

// The file system model writes its dates with the system's locale, whatever the program's.
class DateInLingua : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        constexpr int ColonnaData = 3;
        if (ruolo == Qt::DisplayRole && indice.column() == ColonnaData)
            if (const auto* file = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime quando = file->lastModified(mapToSource(indice));
                return quando.isValid() ? QLocale().toString(quando, QLocale::ShortFormat) : QString();
            }
        return QIdentityProxyModel::data(indice, ruolo);
    }
};

// Gives every file dialog its dates in the default locale when it is shown.
class DialoghiFile : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QFileDialog*>(o))
                DateNelDialogo(*d);
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void DateNelDialogo(QFileDialog& dialogo)
{
    // A proxy the dialog already has is left alone; a dialog of the platform takes none.
    if (!dialogo.proxyModel())
        dialogo.setProxyModel(new DateInLingua(&dialogo));
}

bool Carica()
{
    static QTranslator* traduzioni = nullptr;
    if (traduzioni)
        return true;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    static bool filtro = false;
    if (!filtro && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(new DialoghiFile(QCoreApplication::instance()));
        filtro = true;
    }
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traduzioni = t;
    return true;
}

}  // namespace LinguaQt
