#pragma once
// The generated firm most benchmarks run on: the file named on the command line is reused as it
// is; otherwise a new one is made from the template with one year of registrations. The context
// is opened on it with that year's session.

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "tools/GeneraDitta.h"

namespace generaditta {

// The firm generated with `p` when the file does not exist yet; the session on its first year.
inline void ApriDittaGenerata(Contesto& contesto, const QString& file, const Parametri& p, QTextStream& out)
{
    const bool esistente = QFileInfo::exists(file);
    if (!esistente) {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    contesto.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    if (!esistente) {
        QElapsedTimer t;
        t.start();
        const Risultato r = Genera(contesto.Db(), p);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RegistrazioniIVA << " registrazioni con IVA, "
            << r.RigheGiornale << " righe di giornale" << Qt::endl;
    }
    Sessione(contesto, p.PrimoAnno);
}

inline void ApriDittaDiUnAnno(Contesto& contesto, const QString& file, int anno, int registrazioni, QTextStream& out)
{
    Parametri p;
    p.PrimoAnno = anno;
    p.Anni = 1;
    p.RegistrazioniPerAnno = registrazioni;
    ApriDittaGenerata(contesto, file, p, out);
}

}  // namespace generaditta
