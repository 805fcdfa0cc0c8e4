#pragma once
// The journal rows as the journal prints read them: each row with its article, its account,
// its party and the article's registration, one at a time from a cursor.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

#include "accounting/modLibroGiornale.h"
#include "core/TracciatoStampa.h"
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

// Its fields, by position.
namespace campi {
enum {
    idTestata, DataArticolo, DataCompetenza, DescrizioneArticolo, idConto, DareLire, AvereLire, DareEuro, AvereEuro,
    DescrizioneConto, ClienteFornitore, NomeCliForRiga, idPrimanota, DataDocumento, NDocumento, ProgrIVA,
    NomeCliForRegistrazione, DescrizioneRiga, CDC, CDCInTabella, DescrizioneCDC
};
}  // namespace campi

// The article line of the journal prints: dates, VAT progressive, document and description,
// after the article number when numbered (the journal book).
class TracciatoArticolo {
public:
    explicit TracciatoArticolo(bool numerato);
    const modStampa::Tracciato& Colonne() const { return m_t; }
    // The line of the cursor's article, read through SqlRighe.
    void Scrivi(modStampa::Impaginatore& righe, const db::Cursore& k, qint32 numero = 0) const;

private:
    modStampa::Tracciato m_t;
    bool m_numerato;
};

// The row line's account, description and amounts (the year's decimals), `scostamento`
// columns right of the provisional journal's; its totals lines put their label in the
// description's place.
struct TracciatoRighe {
    TracciatoRighe(int scostamento, int decimali);
    modStampa::Tracciato t;
    int Conto, Descrizione, Dare, Avere;
    // A totals line with the label at `colonna`.
    void Totali(modStampa::Impaginatore& righe, const QString& etichetta, int colonna, const Importo& dare, const Importo& avere,
                int decimali) const;
};

class LettoreRighe {
public:
    // `dove` and `ordine` complete the query; `conCDC` also joins the cost centres.
    LettoreRighe(db::Connessione& c, const QString& dove, const QString& ordine, bool conCDC, const ValutaEsercizio& valuta);
    void Esegui(const QVariantList& valori);
    bool Successiva();
    const RigaLibro& Riga() const { return m_riga; }
    const db::Cursore& Cursore() const { return m_cursore; }

private:
    db::Cursore m_cursore;
    ValutaEsercizio m_valuta;
    bool m_conCDC;
    RigaLibro m_riga;
};

// "dd/mm/yyyy", blank for an empty date.
QString DataStampa(const QDate& d);

}  // namespace modLibroGiornale
