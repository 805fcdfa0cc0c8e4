#pragma once
// Where the report windows' output goes in their tests: the files handed to the viewer, read
// and removed as the viewer does, the pages of the printer jobs on a recording surface, one
// test printer, and report files made in a folder of the test's own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/modStampa.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

struct UscitaProva {
    // A recording job that keeps its pages once finished.
    class Spia : public StampanteRegistrata {
    public:
        explicit Spia(QList<QStringList>& pagine) : m_pagine(pagine) {}
        ~Spia() override
        {
            if (finito)
                for (int p = 1; p <= Pagine(); ++p)
                    m_pagine << Testi(p);
        }

    private:
        QList<QStringList>& m_pagine;
    };

    QStringList anteprime;
    QList<QStringList> pagine;
    QTemporaryDir tmp;
    QByteArray tmpPrima = qgetenv("TMPDIR");
    modStampa::AvvioProgramma avvioPrima;
    ProceduraReport::FabbricaLavoro fabbricaPrima;

    UscitaProva()
    {
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
            QFile f(a.value(0));
            anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
            f.remove();  // as the viewer does once it has shown the file
            return true;
        });
        fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(pagine); });
        StampanteCorrente::ImpostaStampantiDiProva(QStringList{QStringLiteral("Prova")});
    }
    ~UscitaProva()
    {
        modStampa::ImpostaAvvioProgramma(avvioPrima);
        ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
        StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
        qputenv("TMPDIR", tmpPrima);
    }
    UscitaProva(const UscitaProva&) = delete;
    UscitaProva& operator=(const UscitaProva&) = delete;

    // Report files left behind.
    QStringList FileLasciati() const { return QDir(tmp.path()).entryList(QDir::Files); }
};
