#pragma once
// Window tests of reports: while it lives, printer jobs go to a recording surface kept once the
// job ends, the viewer's files are read instead of shown, and report files go to a folder of
// their own; everything is given back when it ends.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/modStampa.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

class StampeCatturate {
public:
    // What a printed job drew.
    struct Lavoro {
        QStringList testi;  // page after page
        QList<StampanteRegistrata::Operazione> operazioni;
        int pagine = 0;
        QList<Stampante::Carattere> Caratteri() const
        {
            QList<Stampante::Carattere> c;
            for (const auto& o : operazioni)
                if (o.tipo == StampanteRegistrata::Tipo::Carattere)
                    c << o.carattere;
            return c;
        }
    };

    StampeCatturate() : m_tmpPrima(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        m_fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro(
            [this](const QString&) -> std::unique_ptr<Stampante> { return std::make_unique<Spia>(lavori); });
        m_avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
            QFile f(a.value(0));
            anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
            f.remove();  // as the viewer does once it has shown the file
            return true;
        });
        StampanteCorrente::Ripristina();
    }
    ~StampeCatturate()
    {
        ProceduraReport::ImpostaFabbricaLavoro(m_fabbricaPrima);
        modStampa::ImpostaAvvioProgramma(m_avvioPrima);
        StampanteCorrente::Ripristina();
        StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
        StampanteCorrente::ImpostaSceltaFilePdf({});
        qputenv("TMPDIR", m_tmpPrima);
    }
    StampeCatturate(const StampeCatturate&) = delete;
    StampeCatturate& operator=(const StampeCatturate&) = delete;

    // The real printing layer from now on: jobs on the PDF file `pdf`.
    void SuPdf(const QString& pdf)
    {
        ProceduraReport::ImpostaFabbricaLavoro({});
        StampanteCorrente::ImpostaStampantiDiProva(QStringList());
        StampanteCorrente::ImpostaSceltaFilePdf([pdf](const QString&) { return pdf; });
    }
    QString Cartella() const { return m_tmp.path(); }

    QList<Lavoro> lavori;
    QStringList anteprime;  // the files given to the viewer

private:
    class Spia : public StampanteRegistrata {
    public:
        explicit Spia(QList<Lavoro>& lavori) : m_lavori(lavori) {}
        ~Spia() override
        {
            if (!finito)
                return;
            Lavoro l;
            for (int p = 1; p <= Pagine(); ++p) l.testi << Testi(p);
            l.operazioni = operazioni;
            l.pagine = Pagine();
            m_lavori << l;
        }

    private:
        QList<Lavoro>& m_lavori;
    };

    QTemporaryDir m_tmp;
    QByteArray m_tmpPrima;
    ProceduraReport::FabbricaLavoro m_fabbricaPrima;
    modStampa::AvvioProgramma m_avvioPrima;
};
