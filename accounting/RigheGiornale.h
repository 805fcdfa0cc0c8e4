#pragma once
// The journal rows as the journal prints read them: each row with its article, its account,
// its party and the article's registration, one at a time from a cursor.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

#include "accounting/modLibroGiornale.h"
#include "platform/Cursore.h"

namespace modLibroGiornale {

struct RigaLibro {
    qint64 idTestata = 0;
    QDate DataArticolo;
    QDate DataCompetenza;
    QString DescrizioneArticolo;
    QString idConto;
    QString DescrizioneConto;
    QString ClienteFornitore;  // of the account; Null reads as empty
    QString NomeCliForRiga;
    bool ConRegistrazione = false;
    qint64 idPrimanota = 0;
    QDate DataDocumento;
    QString NDocumento;
    bool ConProgrIVA = false;
    qint64 ProgrIVA = 0;
    QString NomeCliForRegistrazione;
    QString DescrizioneRiga;
    QString CDC;
    bool CDCInTabella = false;
    QString DescrizioneCDC;
    // The amounts the row prints and adds, by the year's currency rules.
    Importo Dare, Avere;
    bool InLire = false;
};

// The query of the rows: `dove` and `ordine` complete it; `conCDC` also joins the cost centres.
QString SqlRighe(const QString& dove, const QString& ordine, bool conCDC);

class LettoreRighe {
public:
    // `dove` and `ordine` complete the query; `conCDC` also joins the cost centres.
    LettoreRighe(db::Connessione& c, const QString& dove, const QString& ordine, bool conCDC, const ValutaEsercizio& valuta);
    void Esegui(const QVariantList& valori);
    bool Successiva();
    const RigaLibro& Riga() const { return m_riga; }

private:
    db::Cursore m_cursore;
    ValutaEsercizio m_valuta;
    bool m_conCDC;
    RigaLibro m_riga;
};

// The article line: dates, VAT progressive, document and description, shifted right by the
// columns that come before them (the journal book's article number).
void RigaArticolo(modStampa::FileStampa& f, const RigaLibro& r, int scostamento);
// A totals line: the label at its column, Dare and Avere in 15 characters from `colonnaDare`.
void RigaTotali(modStampa::FileStampa& f, const QString& etichetta, int colonna, int colonnaDare, const Importo& dare,
                const Importo& avere, int decimali);

// "dd/mm/yyyy", blank for an empty date.
QString DataStampa(const QDate& d);
// An amount in a 15-character column, blank when zero.
QString ImportoColonna(const Importo& importo, int decimali);

}  // namespace modLibroGiornale
