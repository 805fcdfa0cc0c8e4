#include "masterdata/CodiceIva.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modTesto.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"

namespace C = Colonne::TabellaIVA;

QString CodiceIva::Tabella() { return Tabelle::TabellaIVA; }

QStringList CodiceIva::NomiColonne()
{
    return {C::idTabIVA, C::Descrizione, C::Aliquota, C::PercDetr, C::Esente, C::NonImponibile, C::EsclusoFuoriCampo,
            C::NonEsposta, C::IgnoraInElencoCliFor, C::ReverseCharge};
}

namespace {

QString SN(bool si) { return si ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace

void CodiceIva::DaValori(const QVariantList& v)
{
    idTabIVA = modTesto::NullAStringa(v.at(0));
    Descrizione = modTesto::NullAStringa(v.at(1));
    Aliquota = modCodiciIva::TestoAliquota(v.at(2));
    PercDetr = modTesto::NullAStringa(v.at(3));
    bool* const nature[] = {&Esente, &NonImponibile, &EsclusoFuoriCampo, &NonEsposta, &IgnoraInElencoCliFor, &ReverseCharge};
    for (int i = 0; i < 6; ++i)
        *nature[i] = v.at(4 + i).toString() == u"S";
}

void CodiceIva::Completa()
{
    if (modTesto::StringaVuota(Aliquota))
        Aliquota = QStringLiteral("0");
    if (modTesto::StringaVuota(PercDetr))
        PercDetr = QStringLiteral("0");
}

Esiti CodiceIva::Valida(Contesto& c, Domande&) const
{
    modCodiciIva::Nature n;
    n.Esente = Esente;
    n.NonImponibile = NonImponibile;
    n.EsclusoFuoriCampo = EsclusoFuoriCampo;
    n.NonEsposta = NonEsposta;
    n.IgnoraInElencoCliFor = IgnoraInElencoCliFor;
    const modCodiciIva::EsitoValidazione v = modCodiciIva::ValidaCodiceIva(idTabIVA, Descrizione, Aliquota, PercDetr, n);
    Esiti e;
    for (int i = 0; i < v.messaggi.size(); ++i)
        e.Rifiuta(v.messaggi.at(i), v.campi.at(i));
    if (e.Valido() && Aggiunta()
        && !c.Db().Righe(QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ?"), {*modCodiciIva::LeggiCodice(idTabIVA)}).isEmpty())
        e.Rifiuta(modCodiciIva::TestoCodiceDoppio(), C::idTabIVA);
    return e;
}

QVariantList CodiceIva::Valori() const
{
    // The checks have read every box already; a stored row keeps its code.
    const qint32 codice = Aggiunta() ? modCodiciIva::LeggiCodice(idTabIVA).value_or(0) : ChiaveLetta().toInt();
    return {codice,
            Descrizione.isNull() ? QStringLiteral("") : Descrizione,
            modCodiciIva::LeggiAliquota(Aliquota).value_or(0),
            modCodiciIva::LeggiPercDetr(PercDetr).value_or(0),
            SN(Esente),
            SN(NonImponibile),
            SN(EsclusoFuoriCampo),
            SN(NonEsposta),
            SN(IgnoraInElencoCliFor),
            SN(ReverseCharge)};
}
