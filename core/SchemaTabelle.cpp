// The tables of the firm database.
#include "core/Schema.h"

namespace Schema {

int Versione() { return 1; }

namespace {
using T = Tipo;
Colonna C(const char* nome, Tipo tipo, int lunghezza = 0) { return Colonna{QString::fromUtf8(nome), tipo, lunghezza}; }
}  // namespace

const QList<Tabella>& Tabelle()
{
    static const QList<Tabella> tabelle = {
        {QStringLiteral("KZER00"), {C("idKZER00", T::Contatore), C("MonetaDefault", T::Codice, 1), C("RIBA_Flag", T::Codice, 1)}},
        {QStringLiteral("DatiAzienda"), {C("idDatiAzienda", T::Contatore), C("RagioneSociale", T::Testo, 50), C("CDC", T::Codice, 1), C("ECF_Fax", T::Testo, 30)}},
        {QStringLiteral("TabellaIVA"), {C("idTabIVA", T::Contatore), C("Codice", T::Codice, 3), C("Descrizione", T::Testo, 50), C("Aliquota", T::Reale)}},
    };
    return tabelle;
}

const QList<Relazione>& Relazioni()
{
    static const QList<Relazione> relazioni;
    return relazioni;
}

const QList<RigheFisse>& Righe()
{
    static const QList<RigheFisse> righe = {
        {QStringLiteral("KZER00"), {QStringLiteral("MonetaDefault"), QStringLiteral("RIBA_Flag")}, {{QStringLiteral("E"), QStringLiteral("N")}}},
        {QStringLiteral("DatiAzienda"), {QStringLiteral("CDC")}, {{QStringLiteral("N")}}},
    };
    return righe;
}

}  // namespace Schema
