#include "documents/RigheModulo.h"

#include <cmath>

#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "platform/Stampante.h"
#include "documents/modGrigliaRighe.h"

using namespace modStampaModuli;

namespace modRigheModulo {

QList<ColonnaModulo> ColonneUsate(const QList<ColonnaModulo>& layout, const ColonneRiga& c)
{
    QList<ColonnaModulo> col = layout;
    const int n = std::max({c.codice, c.quantita, c.quantitaCodificata, c.um, c.descrizione, c.prezzo, c.sconto, c.importo,
                            c.codiceIva, c.aliquota}) + 1;
    while (col.size() < n) col << ColonnaModulo{};
    return col;
}

bool ScontoComposto(const VociDocumento& voci)
{
    for (const RigaDocumento& v : voci)
        if (v.ScontoTxt.contains(u'+'))
            return true;
    return false;
}

void SpostaPerScontoComposto(QList<ColonnaModulo>& col, const ColonneRiga& c)
{
    for (const auto& [k, mm] : {std::pair{c.codice, 1}, {c.quantita, 5}, {c.um, 4}, {c.descrizione, 3}, {c.prezzo, 5}})
        col[k].X = qint16(col[k].X - mm);
}

void DescrizioneEstesa(QList<ColonnaModulo>& col, const ColonneRiga& c, bool descrizioneAlPosto)
{
    col[c.codice].InUso = false;
    if (descrizioneAlPosto) {
        col[c.descrizione].X = col[c.codice].X;
        col[c.descrizione].Y = col[c.codice].Y;
    }
}

QString TestoAliquota(double aliquota) { return modRigheDocumento::TestoNumero(double(float(aliquota))); }

bool Pieno(const QString& testo) { return !testo.trimmed().isEmpty(); }

QString CapCitta(const QString& cap, const QString& citta, const QString& provincia)
{
    QString t = cap;
    if (Pieno(t))
        t += u' ';
    t += citta;
    if (Pieno(provincia))
        t += QStringLiteral(" (") + provincia + u')';
    return t;
}

Importo InMonetaDocumento(const Importo& importo, const QString& da, const QString& documento)
{
    if (da == documento)
        return importo;
    return documento == u"L" ? importo.Per(modRigheDocumento::Cambio) : importo.Diviso(modRigheDocumento::Cambio);
}

RigaStampa RigaModulo(Contesto& ctx, const ComposizioneModulo& m, const RigaDocumento& v, const QList<ColonnaModulo>& col,
                      const ColonneRiga& c, const QString& moneta, int tipoCalcolo, const modImportiRiga::AliquoteIVA& aliquote)
{
    // Items go in layout order: the engine finds the k-th column in use at item k.
    RigaStampa riga;
    for (int k = 0; k < col.size(); ++k) {
        const ColonnaModulo& colonna = col[k];
        if (k == c.codice) {
            m.AggiungiColonnaTesto(riga, v.Codice, colonna);
        } else if (k == c.quantita || k == c.quantitaCodificata) {
            const QString q = modTesto::AllineaDestra(modTesto::FormattaQuantita(ctx, decimale::ToDouble(v.Quantita)), col[c.quantita].Lung);
            m.AggiungiColonnaTesto(riga, k == c.quantita ? q : modGrigliaRighe::CodificaCifre(q), colonna);
        } else if (k == c.um) {
            m.AggiungiColonnaTesto(riga, v.UM, colonna);
        } else if (k == c.descrizione) {
            m.AggiungiColonnaTesto(riga, v.Descrizione, colonna);
        } else if (k == c.prezzo) {
            const double prezzo = decimale::ToDouble(v.Prezzo);
            const QString p = modTesto::FormattaPrezzo(ctx, prezzo, moneta, c.prezzoEntroLunghezza ? colonna.Lung : 0);
            m.AggiungiColonnaTesto(riga, prezzo == 0 ? QString() : modTesto::AllineaDestra(p, colonna.Lung), colonna);
        } else if (k == c.sconto) {
            if (Pieno(v.ScontoTxt))
                m.AggiungiColonnaAllineata(riga, v.ScontoTxt, colonna);
            else
                m.AggiungiColonnaNumero(riga, decimale::ToDouble(v.Sconto), colonna);
        } else if (k == c.importo) {
            const Importo importo = modImportiRiga::ImportoRiga(v, moneta, tipoCalcolo);
            m.AggiungiColonnaTesto(riga, importo.Zero() ? QString() : modTesto::AllineaDestra(modTesto::FormattaImporto(importo, moneta), colonna.Lung),
                                   colonna);
        } else if (k == c.codiceIva) {
            m.AggiungiColonnaNumero(riga, v.IdTabIVA.value_or(0), colonna);
        } else if (k == c.aliquota) {
            // A rate with decimals keeps them: rounding 4,5 to "5" would print a wrong rate.
            const double aliquota = v.IdTabIVA ? aliquote(*v.IdTabIVA) : 0;
            if (aliquota == std::trunc(aliquota))
                m.AggiungiColonnaNumero(riga, aliquota, colonna);
            else
                m.AggiungiColonnaAllineata(riga, TestoAliquota(aliquota), colonna);
        }
    }
    return riga;
}

std::function<void(Stampante&)> SfondoPagina(Contesto& ctx, const OpzioniDocumento& o, const QString& tipo,
                                             const modDisegnoModuli::ArgomentiDisegno& disegno, bool riquadri,
                                             std::function<void(Stampante&)> poi)
{
    const std::optional<ImmagineModulo> immagine = riquadri ? std::nullopt : LeggiImmagineModulo(ctx, tipo);
    return [&ctx, &o, tipo, disegno, riquadri, immagine, poi = std::move(poi)](Stampante& st) {
        if (o.StampareDatiDitta)
            modDatiUtente::StampaDatiUtente(ctx, st, o.MargineSinistroDatiUtente, o.MargineSuperioreDatiUtente);
        if (riquadri)
            modDisegnoModuli::DisegnaModulo(st, tipo, disegno);
        else if (immagine)
            st.Immagine(immagine->File, immagine->X, immagine->Y, immagine->Larghezza, immagine->Altezza);
        if (poi)
            poi(st);
    };
}

EsitoStampa Abbandona(Stampante& s, const QString& messaggio)
{
    if (!messaggio.isEmpty())
        modMessaggi::Messaggio(messaggio);
    s.Annulla();
    return EsitoStampa::Abbandonato;
}

}  // namespace modRigheModulo
