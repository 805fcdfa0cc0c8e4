/*
 * Replaces the function by which ListeScarico opens an archive with one serving tables held in
 * memory, for as long as a ListeProva lives. A test fills the tables through Lista and Riga, and
 * every archive opened shares those same tables, so rows added after the opening are seen too. The
 * destructor puts the former function back, so objects that overlap must end in reverse order.
 */
#pragma once
// Movim.mdb stood in for by tables in memory, given as the file reader gives them (texts): no
// Jet file with the unloading lists can be made here. The fake answers only for a Movim.mdb
// that exists, so a missing file stays missing.

#include <QFile>
#include <memory>

#include "warehouse/ListeScarico.h"

class ListeProva {
public:
    struct Tabella {
        QStringList colonne;
        ArchivioJet::Righe righe;
    };
    struct Dati {
        Tabella testate{{"idLista", "Data", "Descrizione"}, {}};
        Tabella righe{{"idLista", "NumeroRiga", "Barcode", "quantita"}, {}};
        // Counts the openings that found the file; a missing one returns before the increment.
        int aperture = 0;
    };

    ListeProva()
    {
        // The function holds its own share of the data, so the tables last as long as anything can
        // still open or read them.
        m_prima = ListeScarico::ImpostaApertura([dati = m_dati](const QString& file) -> std::unique_ptr<ArchivioJet::Archivio> {
            if (!QFile::exists(file))
                return nullptr;
            ++dati->aperture;
            return std::make_unique<Archivio>(dati);
        });
    }
    ~ListeProva() { ListeScarico::ImpostaApertura(m_prima); }
    ListeProva(const ListeProva&) = delete;
    ListeProva& operator=(const ListeProva&) = delete;

    // A list; `data` as "yyyy-MM-dd hh:mm:ss" (empty: Null).
    void Lista(int id, const QString& data, const QString& descrizione)
    {
        m_dati->testate.righe << QStringList{QString::number(id), data, descrizione};
    }
    void Riga(int id, int numero, const QString& barcode, const QString& quantita)
    {
        m_dati->righe.righe << QStringList{QString::number(id), QString::number(numero), barcode, quantita};
    }
    Dati& dati() { return *m_dati; }

private:
    class Archivio : public ArchivioJet::Archivio {
    public:
        explicit Archivio(std::shared_ptr<Dati> d) : m_d(std::move(d)) {}
        std::optional<ArchivioJet::Righe> Tabella(const QString& nome, const QStringList& colonne) override
        {
            // The name is qualified because inside this class Tabella means the method. Table
            // names compare without regard to case.
            const ListeProva::Tabella* t = nome.compare(QLatin1String("TestataListe"), Qt::CaseInsensitive) == 0 ? &m_d->testate
                                           : nome.compare(QLatin1String("RigheListe"), Qt::CaseInsensitive) == 0 ? &m_d->righe
                                                                                                                 : nullptr;
            if (!t)
                return std::nullopt;
            QList<qsizetype> posizioni;
            // Columns come back in the order asked: Barcode then idLista from RigheListe gives
            // positions 2 and 0. One unknown column refuses the whole read.
            for (const QString& c : colonne) {
                qsizetype p = -1;
                for (qsizetype i = 0; i < t->colonne.size(); ++i)
                    if (t->colonne.at(i).compare(c, Qt::CaseInsensitive) == 0)
                        p = i;
                if (p < 0)
                    return std::nullopt;
                posizioni << p;
            }
            ArchivioJet::Righe righe;
            for (const QStringList& r : t->righe) {
                QStringList scelta;
                for (qsizetype p : posizioni)
                    scelta << r.at(p);
                righe << scelta;
            }
            return righe;
        }

    private:
        std::shared_ptr<Dati> m_d;
    };

    std::shared_ptr<Dati> m_dati = std::make_shared<Dati>();
    ListeScarico::Apertura m_prima;
};
