/*
 * Edits the description of one row in any of the generic tables, with the kind of table deciding
 * titles, help topic, column limits and box width. The kind is read once in the constructor and
 * kept in m_tipo, because the rows are identified by kind and number together. Nuovo and ChiaveDa
 * put it back wherever the base class deals with a new row or with a bare number from the browse
 * list.
 */
#include "masterdata/frmEditTabelle.h"

#include <QFormLayout>

#include "core/Colonne.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/modFinestre.h"
#include "masterdata/modTabelle.h"

namespace {

modTabelle::Tabella TabellaDelTipo(const QString& tipo)
{
    // A kind that Generica does not know gives no table and is reported as an internal error.
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        modMessaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    return *t;
}

}  // namespace

frmEditTabelle::frmEditTabelle(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditTabelle"), AzioneDallaPila(), QString())
{
    // The action was popped in the base initialiser, so the kind is next; the opener must push the
    // kind first and the action last.
    m_tipo = StackParametri::Pop().toString();
    const modTabelle::Tabella t = TabellaDelTipo(m_tipo);
    modFinestre::ImpostaArgomentoGuida(this, t.guidaModifica);
    txtDescr = NuovaCasella("txtDescr");
    limitecolonna::Applica(txtDescr, modTabelle::ColonnaDescrizione(m_tipo));
    // The longest description shown whole.
    const int lunghezza = modTabelle::LunghezzaDescrizione(m_tipo);
    // A length of 0 falls back to 30 characters. The sample is made of W, a wide letter, so
    // ordinary text fits.
    Controlli::LarghezzaPer(txtDescr, QString(lunghezza ? lunghezza : 30, u'W'));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);
    // Each kind's own column (the goods appearance is the shorter).
    m_legami.Testo(txtDescr, &VoceTabella::Descrizione,
                   m_tipo == u"A" ? Colonne::TabellaAspettoBeni::Descrizione : Colonne::TabellaProduttori::Descrizione);
    Carica(t.titoloAggiunta, t.titoloModifica);
}

VoceTabella frmEditTabelle::Nuovo()
{
    VoceTabella v;
    // The kind is half of the key, and the user has no control to enter it.
    v.tipo = m_tipo;
    return v;
}

std::optional<frmEditTabelle::Chiave> frmEditTabelle::ChiaveDa(const QVariant& chiave) const
{
    // The list supplies just the number: 7 becomes the key {m_tipo, 7}, and ChiaveElenco does the
    // reverse. An invalid value means no row, which must not turn into number 0.
    if (!chiave.isValid())
        return std::nullopt;
    return Chiave{m_tipo, chiave.toInt()};
}
