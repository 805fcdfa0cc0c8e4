#pragma once
// The periodic VAT settlement of a month or a quarter: the VAT of the period per register
// number (ordinary and, under cash-basis VAT, the VAT of cash-basis invoices as it is
// collected), the balance with the amounts carried from the last definitive settlement, the
// pro-rata, the F24 uses, the advance, the quarterly interest, the minimum payment and the lire
// rounding; what is carried to the next settlement and its definitive store.
//
// The totals are read in one snapshot and streamed through a cursor; everything here is
// callable without windows.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/modStampa.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modLiquidazioneIVA {

// What the last definitive settlement of the VAT year left (Null amounts read as 0).
struct DatiEsercizio {
    QDate UltimaLiquidazione;
    Importo CreditoPrec;
    Importo DebitoPrec;
    Importo ArrotPrec;
};
DatiEsercizio LeggiEsercizio(db::Connessione& c, int annoIVA);

// The firm's VAT settings: quarterly or monthly, the pro-rata and its register.
struct DatiDitta {
    bool Trimestrale = false;
    Importo ProRata;
    int NRegistroProRata = 0;
};
DatiDitta LeggiDatiDitta(db::Connessione& c);

struct Periodo {
    QDate Dal;
    QDate Al;
};
// The next period after the last definitive settlement (from the VAT year's start when none):
// a month, or three months for a quarterly firm.
Periodo PeriodoProposto(const QDate& ultimaLiquidazione, const QDate& dataIniIVA, bool trimestrale);
// A whole month, or three whole months for a quarterly firm.
bool PeriodoCompleto(const QDate& dal, const QDate& al, bool trimestrale);
// "GENNAIO 2024"; "PRIMO TRIMESTRE 2024" (empty when the quarter does not start in January,
// April, July or October).
QString NomeMese(const QDate& inizio);
QString NomeTrimestre(const QDate& inizio);
// The title line: of the whole VAT year, of a complete month or quarter, or of the two dates.
QString Titolo(const Contesto& ctx, const QDate& dal, const QDate& al, bool trimestrale);
// The three heading lines (rules and title).
QStringList Intestazione(const QString& titolo, bool bollatiNonPreintestati);

// The F24 credit uses dated in the period, whatever their year.
Importo TotaleUtilizziF24(db::Connessione& c, const QDate& dal, const QDate& al);

// The VAT of one register number in the period.
struct TotaliRegistro {
    Importo Acquisti, AcquistiNoteAccredito;
    Importo Vendite, VenditeNoteAccredito;
    Importo Corrispettivi, CorrispettiviNoteAccredito;
    // Under cash-basis VAT: registered in the period, and collected in the period.
    Importo SospesaRegistrata, SospesaRegistrataNoteAccredito;
    Importo SospesaIncassata, SospesaIncassataNoteAccredito;
};
// One element per register number from 1 to the firm's number of registers. Throws
// ivaperiodo::ErroreDatiIVA when a VAT row of the period names a missing code, and db::ErroreDb.
QList<TotaliRegistro> CalcolaTotali(Contesto& ctx, const QDate& dal, const QDate& al);

// The values typed in the settlement window.
struct Parametri {
    Importo DebitoPrec, CreditoPrec, Arrotondamento, VP16, VP13, Acconto, ImportoMinimo;
    Importo InteressiTrim;     // percentage
    QString TestoInteressi;    // as typed, for the interest line
    bool ProRataAttivo = false;
    Importo ProRata;           // percentage of non-deductible VAT
    QString TestoProRata;
    int NRegistroProRata = 1;
    bool Trimestrale = false;
    bool Lire = false;
    bool PerCassa = false;
    int NRegistri = 1;
};

// What is carried to the next settlement; the quarterly interest added to the amount due and
// what is paid ("I.V.A. da versare"), both 0 when there is none.
struct Esito {
    Importo Credito;
    Importo Debito;
    Importo Arrotondamento;
    Importo Interessi;
    Importo Versamento;
};

// Writes the body of the settlement and works out what is carried.
Esito ScriviLiquidazione(modStampa::FileStampa& file, const Parametri& p, const QList<TotaliRegistro>& totali);
// The totals of the period, then the body. Throws as CalcolaTotali.
Esito ScriviLiquidazione(Contesto& ctx, const Parametri& p, const QDate& dal, const QDate& al, modStampa::FileStampa& file);

// Stores a definitive settlement in the caller's unit of work.
void MemorizzaLiquidazioneDefinitiva(modErroriCondivisione::Scrittura& s, int annoIVA, const QDate& dataFin, const Esito& e);

// The register page heading of the printed pages: the sales register's heading.
modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& anno, qint16 pagina, qint16 posizioneY);

}  // namespace modLiquidazioneIVA
