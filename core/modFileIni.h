#pragma once
// The optional settings file "BrevixIni.txt" of the firm folder: flag lines and key=value lines
// that switch on special behaviours and name external programs. Read at every options load.

#include <QList>
#include <QString>
#include <QStringList>

// Paths of the external programs that replace built-in windows; empty = use the built-in one.
struct ProgrammiEsterniT {
    QString ProgrammaStampaDdt;
    QString ProgrammaStampaFatture;
    QString ProgrammaStampaFattureAccompagnatorie;
    QString ProgrammaStampaPreventivi;
    QString ProgrammaStampaOrdini;
    QString ProgrammaStampaOrdiniCliente;
    QString ProgrammaInserimentoVariazioneDdt;
    QString ProgrammaInserimentoVariazioneFatture;
    QString ProgrammaInserimentoVariazioneFattureAccompagnatorie;
    QString ProgrammaInserimentoVariazionePreventivi;
    QString ProgrammaInserimentoVariazioneClienti;
    QString ProgrammaInserimentoVariazioneFornitori;
    QString ProgrammaInserimentoVariazioneMagazzino;
    QString ProgrammaInserimentoVariazioneOrdiniCliente;
    QString ProgrammaEliminazioneDdt;
    QString ProgrammaCaricoMagazzino;
    QString ProgrammaScaricoMagazzino;
    QString ProgrammaModificaMovimentiMagazzino;
    QString ProgrammaFatturazioneAutomaticaDdt;
    QString ProgrammaDistintaBaseArticolo;
    QString ProgrammaDdtInFinestraPrincipale;
};

// One "RigaFissaStampaFattura=" line: a text printed on every invoice at X, Y (millimetres).
struct RigaFissaStampa {
    float X = 0;
    float Y = 0;
    QString Testo;
};

// "TestoPagatoInFattura=": printed on invoices whose due dates are all paid. Empty Testo = none.
struct TestoPagato {
    float X = 0;
    float Y = 0;
    QString NomeFont;
    QString PuntiFont;  // the size in points, as text
    QString Testo;
};

// The other values of the file, each named after its key.
struct ImpostazioniTestoT {
    static constexpr int MaxRigheFisse = 50;
    static constexpr int MaxTestiPercentuale = 50;
    static constexpr int MaxFamiglie = 100;
    static constexpr int MaxCodiciNonStampati = 100;

    QString TestoFinaleStampaPreventivi;
    float MargineSinistroTestoFinaleStampaPreventivi = 0;
    QString TestoFinaleStampaOrdiniFornitore;
    float MargineSinistroTestoFinaleStampaOrdiniFornitore = 0;
    bool FatturaDdtClientePerData = false;
    QString CausaleTrasportoDefault;
    QString AspettoBeniDefault;
    double MaxImportoScontrino = 0;
    bool PermettiFatturazioneDdtInEditFatture = false;
    QList<RigaFissaStampa> RigaFissaStampaFattura;
    qint16 RigaPercentualeImponibileCodIva = -1;
    QStringList RigaPercentualeImponibileTesto;
    float RigaPercentualeImponibileValore = 0;
    QString NomeSostitutivoDDTSingolare;
    QString NomeSostitutivoDDTPlurale;
    bool IgnoraTimeoutStampaScontrino = false;
    QStringList FamigliaArticoliNoScontrino;
    QStringList FamigliaArticoliNonScaricare;
    bool StampaIdemInDdt = false;
    QStringList CodiceDaNonStampareInDdt;
    bool RaggruppaSingoloOrdineClienteInDdt = false;
    bool OrdinaRigheDocumentiInLettura = false;
    QString LabelClientiRagioneSociale1;
    QString LabelClientiRagioneSociale2;
    QString LabelClientiIndirizzo1;
    QString LabelClientiIndirizzo2;
    QString LabelClientiPartitaIva;
    QString LabelClientiCodiceFiscale;
    TestoPagato TestoPagatoInFattura;
    bool NonCercareCodiceInRigheDocumenti = false;
    bool NonStampareDataInSituazioneContabile = false;
    bool LiquidazioneIVAPerCassaCliente = false;
    // The software producer's tax code written in the VAT communication file.
    QString CodiceFiscaleProduttore;
};


class Contesto;

namespace modFileIni {

// The file name, looked for in the current folder (the chosen firm's folder).
QString NomeFileIni();

// A larger file is not read at all (the values keep their defaults), with a message; the few
// hundred lines the keys allow take a small part of it.
constexpr qint64 DimensioneMassima = 1024 * 1024;
// The rejected lines listed in the message; the others are only counted.
constexpr qsizetype RigheScartateMostrate = 10;

// Rebuilds every value from scratch: defaults first, then the file when it exists. Also sets
// the options' AbilitaFiltroContiPerSituazioneContabile. Lines that cannot be used are
// skipped and counted in one notice listing the first of them; the rest of the file is
// still read. Returns the notices, in order, for the window to show.
QStringList LeggiFileIni(Contesto& c);

}  // namespace modFileIni

#include "core/Contesto.h"  // the context behind the names above
