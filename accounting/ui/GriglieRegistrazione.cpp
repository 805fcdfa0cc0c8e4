#include "accounting/ui/GriglieRegistrazione.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"

using contabilita::Moneta;

namespace griglie {

// ---- common ----

int ModelloGriglia::rowCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : NumeroRighe() + 1; }

int ModelloGriglia::columnCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : Colonne(); }

QVariant ModelloGriglia::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid())
        return {};
    const int riga = indice.row();
    const int colonna = indice.column();
    if (ruolo == Qt::DisplayRole)
        return RigaNuova(riga) ? QString() : Mostra(riga, colonna);
    if (ruolo == Qt::EditRole)
        return RigaNuova(riga) ? QString() : TestoModifica(riga, colonna);
    if (ruolo == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter | (AllineaADestra(colonna) ? Qt::AlignRight : Qt::AlignLeft)));
    return {};
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole)
        return {};
    if (orientamento == Qt::Vertical)
        return RigaNuova(sezione) ? QStringLiteral("*") : QString::number(sezione + 1);
    return sezione < m_titoli.size() ? m_titoli.at(sezione) : QString();
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.isValid() && Modificabile(indice.column()) && !m_bloccate.contains(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloGriglia::setData(const QModelIndex& indice, const QVariant& valore, int ruolo)
{
    if (!indice.isValid() || ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    QString testo = valore.toString();
    int riga = indice.row();
    if (!Controlla(riga, indice.column(), testo))
        return false;
    if (RigaNuova(riga))
        riga = Accoda();
    Memorizza(riga, indice.column(), testo);
    RigaCambiata(riga);
    emit ColonnaAggiornata(riga, indice.column());
    emit Modificato();
    return true;
}

bool ModelloGriglia::removeRows(int riga, int quante, const QModelIndex& genitore)
{
    if (genitore.isValid() || quante != 1 || riga < 0 || riga >= NumeroRighe())
        return false;
    beginRemoveRows(QModelIndex(), riga, riga);
    EliminaRiga(riga);
    endRemoveRows();
    emit RigaEliminata(riga);
    emit Modificato();
    return true;
}

void ModelloGriglia::BloccaColonna(int colonna, bool bloccata)
{
    if (bloccata)
        m_bloccate.insert(colonna);
    else
        m_bloccate.remove(colonna);
}

QList<Voce> ModelloGriglia::ValoriColonna(int) const { return {}; }

char16_t ModelloGriglia::FiltraTasto(int, int, char16_t tasto, modTastiera::StatoCasella&) { return tasto; }

EsitoTasto ModelloGriglia::TastoGiu(int, int, int, Qt::KeyboardModifiers) { return EsitoTasto::NonGestito; }

QString ModelloGriglia::TestoModifica(int riga, int colonna) const { return Mostra(riga, colonna).trimmed(); }

bool ModelloGriglia::AllineaADestra(int) const { return false; }

void ModelloGriglia::Aggiorna()
{
    beginResetModel();
    endResetModel();
}

bool ModelloGriglia::Rifiuta(const QString& messaggio)
{
    modMessaggi::Messaggio(messaggio);
    return false;
}

int ModelloGriglia::Accoda()
{
    const int n = NumeroRighe();
    beginInsertRows(QModelIndex(), n, n);
    AggiungiRiga();
    endInsertRows();
    return n;
}

void ModelloGriglia::RigaCambiata(int riga) { emit dataChanged(index(riga, 0), index(riga, Colonne() - 1)); }

QString MostraImporto(const Importo& importo, Moneta moneta)
{
    if (importo.Zero())
        return QString();
    return modTesto::FormattaImporto(importo, contabilita::CodiceMoneta(moneta)) + QLatin1Char(' ');
}

Importo LeggiImporto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return Importo();
    return Importo::DaTesto(testo).value_or(Importo());
}

bool ControllaConto(QString& testo)
{
    if (testo.trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Conto mancante"));
        return false;
    }
    const DatiCodiceConto d = modConti::InterpretaCodiceConto(Contesto::Corrente(), testo, true);
    if (!d.Valido)
        return false;
    if (modConti::DescrizioneConto(d.Codice).isEmpty() || !modConti::ScomponiCodiceSottoconto(d.Codice).Valido) {
        modMessaggi::Messaggio(QStringLiteral("Il codice del conto non è presente in archivio"));
        return false;
    }
    testo = d.Codice;
    return true;
}

QString DescrizioneSottoconto(const QString& idConto)
{
    const DatiCodiceConto d = modConti::ScomponiCodiceSottoconto(idConto);
    return d.Valido ? modConti::DescrizioneConto(d.Codice) : QString();
}

void MostraSchedaConto(const QString& idConto, QWidget* genitore)
{
    if (idConto.trimmed().isEmpty())
        return;
    RegistroFinestre::ApriComando(QStringLiteral("frmStampaSchedeConti"), idConto, genitore);
}

namespace {

char16_t Maiuscolo(char16_t tasto) { return QChar(tasto).toUpper().unicode(); }

}  // namespace

// ---- journal rows ----

ModelloGiornale::ModelloGiornale(QList<RigaGiornale>& righe, Moneta moneta, bool conCliFor, QObject* genitore)
    : ModelloGriglia(genitore), m_righe(righe), m_moneta(moneta), m_conCliFor(conCliFor)
{
    QStringList titoli = {QStringLiteral("Conto"),      QStringLiteral("Descr. conto"), QStringLiteral("Descr. aggiuntiva"),
                          QStringLiteral("Dare"),       QStringLiteral("Avere"),        QStringLiteral("CDC"),
                          QStringLiteral("Patr/Econ")};
    if (conCliFor)
        titoli << QStringLiteral("Cli/Forn") << QStringLiteral("Conto cli/for");
    ImpostaTitoli(titoli);
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_segni = QList<Segni>(m_righe.size()); });
    m_segni = QList<Segni>(m_righe.size());
}

void ModelloGiornale::ImpostaMoneta(Moneta moneta)
{
    beginResetModel();
    m_moneta = moneta;
    endResetModel();
}

bool ModelloGiornale::Modificabile(int colonna) const { return colonna != 1 && colonna != 6 && colonna != 8; }

QString ModelloGiornale::Mostra(int riga, int colonna) const
{
    const RigaGiornale& r = m_righe.at(riga);
    switch (colonna) {
    case 0: return r.idConto;
    case 1: return DescrizioneSottoconto(r.idConto);
    case 2: return r.Descrizione;
    case 3: return MostraImporto(modGiornale::Dare(r, m_moneta), m_moneta);
    case 4: return MostraImporto(modGiornale::Avere(r, m_moneta), m_moneta);
    case 5: return r.CDC.value_or(QString());
    case 6: return riga < m_segni.size() ? m_segni.at(riga).tipo : QString();
    case 7: return r.IdClifor ? QString::number(*r.IdClifor) : QString();
    case 8: return riga < m_segni.size() ? m_segni.at(riga).marca : QString();
    }
    return {};
}

QString ModelloGiornale::TestoModifica(int riga, int colonna) const
{
    if (colonna == 3 || colonna == 4) {
        const Importo i = colonna == 3 ? modGiornale::Dare(m_righe.at(riga), m_moneta) : modGiornale::Avere(m_righe.at(riga), m_moneta);
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, contabilita::CodiceMoneta(m_moneta)).remove(QLatin1Char('.'));
    }
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloGiornale::Controlla(int riga, int colonna, QString& testo)
{
    switch (colonna) {
    case 0:
        return ControllaConto(testo);
    case 5:
        if (testo.trimmed().isEmpty())
            return true;
        if (!modLetture::EsisteCentroDiCosto(testo, false))
            return Rifiuta(QStringLiteral("Centro di costo non registrato"));
        return true;
    case 7: {
        if (testo.trimmed().isEmpty())
            return true;
        QString marca = riga < m_segni.size() ? m_segni.at(riga).marca : QString();
        if (marca.isEmpty())
            marca = RigaNuova(riga) ? QStringLiteral("A") : modConti::ClienteFornitoreConto(m_righe.at(riga).idConto);
        const auto scelto = modScelte::ScegliCliFor(testo, marca, true);
        if (!scelto)
            return false;
        testo = scelto->IdClifor;
        return true;
    }
    }
    return true;
}

void ModelloGiornale::ImpostaConto(int riga, const QString& codice)
{
    m_righe[riga].idConto = codice;
    if (riga < m_segni.size())
        m_segni[riga] = Segni();
}

void ModelloGiornale::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaGiornale& r = m_righe[riga];
    switch (colonna) {
    case 0: ImpostaConto(riga, testo); break;
    case 2: r.Descrizione = testo; break;
    case 3: modGiornale::ImpostaDare(r, LeggiImporto(testo), m_moneta); break;
    case 4: modGiornale::ImpostaAvere(r, LeggiImporto(testo), m_moneta); break;
    case 5:
        if (testo.trimmed().isEmpty())
            r.CDC.reset();
        else
            r.CDC = testo.trimmed().toUpper();
        break;
    case 7:
        if (testo.trimmed().isEmpty())
            r.IdClifor.reset();
        else
            r.IdClifor = testo.toInt();
        break;
    }
    if (colonna == 0)
        emit VaiA(riga, 2);
}

void ModelloGiornale::AggiungiRiga()
{
    RigaGiornale r;
    m_righe.append(r);
    m_segni.append(Segni());
}

void ModelloGiornale::EliminaRiga(int riga)
{
    m_righe.removeAt(riga);
    if (riga < m_segni.size())
        m_segni.removeAt(riga);
}

char16_t ModelloGiornale::FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    const QString moneta = contabilita::CodiceMoneta(m_moneta);
    if (colonna == 3 || colonna == 4)
        return modTastiera::ImportoKeyPress(tasto, cella, moneta);
    if (colonna != 5 && colonna != 7)
        return tasto;
    if (RigaNuova(riga))
        return modTastiera::TastoControllo(tasto) ? tasto : 0;
    Segni& s = m_segni[riga];
    const QString& conto = m_righe.at(riga).idConto;
    if (colonna == 5) {
        if (s.tipo.isEmpty()) {
            s.tipo = modConti::TipoConto(conto);
            RigaCambiata(riga);
        }
        return s.tipo == u"CE" ? Maiuscolo(tasto) : 0;
    }
    if (s.marca.isEmpty()) {
        s.marca = modConti::ClienteFornitoreConto(conto);
        RigaCambiata(riga);
    }
    return s.marca != u"A" ? Maiuscolo(tasto) : 0;
}

EsitoTasto ModelloGiornale::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori)
{
    if (tasto != Qt::Key_Insert || colonna != 0 || modificatori != Qt::NoModifier)
        return EsitoTasto::NonGestito;
    // The chart belongs to the tables: its own right is checked before its editor opens.
    if (!modUtenti::VerificaAccessoTabelle())
        return EsitoTasto::Ingoiato;
    StackParametri::Push(4);
    RegistroFinestre::Apri(QStringLiteral("frmEditPianoConti"));
    const QString codice = StackParametri::Pop().toString();
    if (codice.isEmpty())
        return EsitoTasto::Ingoiato;
    if (RigaNuova(riga))
        riga = Accoda();
    ImpostaConto(riga, codice);
    RigaCambiata(riga);
    emit ColonnaAggiornata(riga, 0);
    emit Modificato();
    return EsitoTasto::Cambiato;
}

QStringList CampioniGiornale()
{
    const QString importo = QStringLiteral("999.999.999.999,99 ");
    return {QStringLiteral("999.999.999"), QString(), QString(), importo, importo, QStringLiteral("WWWWWWWWWW"),
            QStringLiteral("WW"), QStringLiteral("2147483647"), QStringLiteral("W")};
}

TotaliGiornale CalcolaTotaliGiornale(const QList<RigaGiornale>& righe, Moneta moneta)
{
    TotaliGiornale t;
    for (const RigaGiornale& r : righe) {
        t.Dare += modGiornale::Dare(r, moneta);
        t.Avere += modGiornale::Avere(r, moneta);
    }
    return t;
}

QHBoxLayout* RigaTotali(QWidget* finestra, QLineEdit*& txtTotDare, QLineEdit*& txtTotAvere, QLineEdit*& txtDifferenza)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    const auto totale = [finestra, riga](const char* nome, const QString& etichetta) {
        auto* t = new QLineEdit(finestra);
        t->setObjectName(QLatin1String(nome));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
        Controlli::LarghezzaPer(t, QStringLiteral("999.999.999.999,99"));
        riga->addWidget(new QLabel(etichetta, finestra));
        riga->addWidget(t);
        return t;
    };
    txtTotDare = totale("txtTotDare", QStringLiteral("Totale dare"));
    txtTotAvere = totale("txtTotAvere", QStringLiteral("Totale avere"));
    txtDifferenza = totale("txtDifferenza", QStringLiteral("Differenza"));
    return riga;
}

void MostraTotaliGiornale(const QList<RigaGiornale>& righe, Moneta moneta, QLineEdit* txtTotDare, QLineEdit* txtTotAvere,
                          QLineEdit* txtDifferenza)
{
    const TotaliGiornale t = CalcolaTotaliGiornale(righe, moneta);
    const QString m = contabilita::CodiceMoneta(moneta);
    txtTotDare->setText(modTesto::FormattaImporto(t.Dare, m));
    txtTotAvere->setText(modTesto::FormattaImporto(t.Avere, m));
    txtDifferenza->setText(t.Dare == t.Avere ? QString() : modTesto::FormattaImporto((t.Dare - t.Avere).Assoluto(), m));
}

// ---- VAT rows ----

ModelloIVA::ModelloIVA(QList<RigaIVA>& righe, Moneta moneta, QObject* genitore)
    : ModelloGriglia(genitore), m_righe(righe), m_moneta(moneta)
{
    ImpostaTitoli({QStringLiteral("Cod. I.V.A."), QStringLiteral("Imponibile"), QStringLiteral("Importo I.V.A."),
                   QStringLiteral("Totale")});
}

void ModelloIVA::RiempiElencoCodiciIVA()
{
    m_codici.clear();
    const auto righe = modDatabase::Db().Righe(QStringLiteral("SELECT idTabIVA, Descrizione FROM TabellaIVA ORDER BY idTabIVA"));
    for (const QVariantList& r : righe)
        m_codici.append({r.at(0).toInt(), r.at(1).toString()});
    Aggiorna();
}

QList<Voce> ModelloIVA::ValoriColonna(int colonna) const { return colonna == 0 ? m_codici : QList<Voce>(); }

QString ModelloIVA::Mostra(int riga, int colonna) const
{
    const RigaIVA& r = m_righe.at(riga);
    switch (colonna) {
    case 0:
        if (r.idTabIVA == -1)
            return QString();
        for (const Voce& v : m_codici)
            if (v.valore.toInt() == r.idTabIVA)
                return v.testo;
        return QString::number(r.idTabIVA);
    case 1: return MostraImporto(r.Imponibile, m_moneta);
    case 2: return MostraImporto(r.ImportoIVA, m_moneta);
    case 3: return MostraImporto(r.Imponibile + r.ImportoIVA, m_moneta);
    }
    return {};
}

QString ModelloIVA::TestoModifica(int riga, int colonna) const
{
    const RigaIVA& r = m_righe.at(riga);
    const QString m = contabilita::CodiceMoneta(m_moneta);
    const auto testo = [&m](const Importo& i) {
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, m).remove(QLatin1Char('.'));
    };
    switch (colonna) {
    case 0: return r.idTabIVA == -1 ? QString() : QString::number(r.idTabIVA);
    case 1: return testo(r.Imponibile);
    case 2: return testo(r.ImportoIVA);
    case 3: return testo(r.Imponibile + r.ImportoIVA);
    }
    return {};
}

bool ModelloIVA::Controlla(int, int colonna, QString& testo)
{
    if (colonna == 0 && testo.trimmed().isEmpty())
        return Rifiuta(QStringLiteral("Codice I.V.A. mancante"));
    if (colonna == 1 && LeggiImporto(testo).Zero())
        return Rifiuta(QStringLiteral("Importo mancante"));
    return true;
}

void ModelloIVA::ImpostaCodice(RigaIVA& riga, qint32 idTabIVA)
{
    riga.idTabIVA = idTabIVA;
    riga.PercDetr = modLetture::PercentualeDetraibile(QString::number(idTabIVA));
}

void ModelloIVA::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaIVA& r = m_righe[riga];
    db::Connessione& c = modDatabase::Db();
    switch (colonna) {
    case 0: ImpostaCodice(r, testo.toInt()); break;
    case 1:
        r.Imponibile = LeggiImporto(testo);
        modRigheIVA::ImpostaDaImponibileRiga(c, r, m_moneta);
        break;
    case 2: r.ImportoIVA = LeggiImporto(testo); break;
    case 3: modRigheIVA::ScorporaLordoRiga(c, r, LeggiImporto(testo), m_moneta); break;
    }
}

void ModelloIVA::AggiungiRiga() { modRigheIVA::AggiungiRigaIVA(m_righe); }

void ModelloIVA::EliminaRiga(int riga) { m_righe.removeAt(riga); }

char16_t ModelloIVA::FiltraTasto(int, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    if (colonna >= 1 && colonna <= 3)
        return modTastiera::ImportoNegKeyPress(tasto, cella, contabilita::CodiceMoneta(m_moneta));
    return tasto;
}

EsitoTasto ModelloIVA::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori)
{
    if (tasto != Qt::Key_Insert || colonna != 0 || modificatori != Qt::NoModifier)
        return EsitoTasto::NonGestito;
    // VAT codes belong to the tables: their own right is checked before their editor opens.
    if (!modUtenti::VerificaAccessoTabelle())
        return EsitoTasto::Ingoiato;
    StackParametri::Push(4);
    RegistroFinestre::Apri(QStringLiteral("frmEditCodIva"));
    const int id = StackParametri::Pop().toInt();
    if (id <= 0)
        return EsitoTasto::Ingoiato;
    RiempiElencoCodiciIVA();
    if (RigaNuova(riga))
        riga = Accoda();
    ImpostaCodice(m_righe[riga], id);
    RigaCambiata(riga);
    emit ColonnaAggiornata(riga, 0);
    emit Modificato();
    return EsitoTasto::Cambiato;
}

// ---- due dates ----

ModelloScadenze::ModelloScadenze(QList<Scadenza>& scadenze, CacheMovimentiGiornale& pagamenti, Moneta moneta,
                                 std::function<Importo()> totale, QObject* genitore)
    : ModelloGriglia(genitore), m_scadenze(scadenze), m_pagamenti(pagamenti), m_moneta(moneta), m_totale(std::move(totale))
{
    ImpostaTitoli({QStringLiteral("Scadenza"), QStringLiteral("Importo"), QStringLiteral("Movimento")});
}

bool ModelloScadenze::Pagata(int riga) const { return !RigaNuova(riga) && m_scadenze.at(riga).DataMovimento.isValid(); }

QString ModelloScadenze::Mostra(int riga, int colonna) const
{
    const Scadenza& s = m_scadenze.at(riga);
    switch (colonna) {
    case 0: return modDate::DataInTesto(s.DataScadenza);
    case 1: return MostraImporto(s.Importo, m_moneta);
    case 2: return modDate::DataInTesto(s.DataMovimento);
    }
    return {};
}

QString ModelloScadenze::TestoModifica(int riga, int colonna) const
{
    if (colonna == 1) {
        const Importo& i = m_scadenze.at(riga).Importo;
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, contabilita::CodiceMoneta(m_moneta)).remove(QLatin1Char('.'));
    }
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloScadenze::Controlla(int, int colonna, QString& testo)
{
    switch (colonna) {
    case 0:
        if (testo.trimmed().isEmpty())
            return Rifiuta(QStringLiteral("Data di scadenza mancante"));
        if (!modDate::DataValida(testo))
            return Rifiuta(QStringLiteral("Data di scadenza non corretta"));
        return true;
    case 1:
        if (LeggiImporto(testo).Zero())
            return Rifiuta(QStringLiteral("Importo mancante"));
        return true;
    case 2:
        if (!testo.trimmed().isEmpty() && !modDate::DataValida(testo))
            return Rifiuta(QStringLiteral("Data movimento non corretta"));
        return true;
    }
    return true;
}

void ModelloScadenze::Memorizza(int riga, int colonna, const QString& testo)
{
    Scadenza& s = m_scadenze[riga];
    switch (colonna) {
    case 0: s.DataScadenza = modDate::ConvertiData(testo).value_or(QDate()); break;
    case 1: s.Importo = LeggiImporto(testo); break;
    case 2: s.DataMovimento = testo.trimmed().isEmpty() ? QDate() : modDate::ConvertiData(testo).value_or(QDate()); break;
    }
}

void ModelloScadenze::AggiungiRiga() { modScadenze::AggiungiScadenza(m_scadenze); }

void ModelloScadenze::EliminaRiga(int riga)
{
    modMovimentiGiornale::AnnullaMovimentoGiornale(m_pagamenti, m_scadenze.at(riga).Link);
    m_scadenze.removeAt(riga);
}

char16_t ModelloScadenze::FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    if (tasto == u'R' || tasto == u'r') {
        QList<Scadenza> nuove = m_scadenze;
        if (modScadenze::AggiungiScadenzaResto(nuove, m_totale ? m_totale() : Importo(), m_moneta)) {
            const int n = NumeroRighe();
            beginInsertRows(QModelIndex(), n, n);
            m_scadenze = nuove;
            endInsertRows();
            emit Modificato();
        }
    }
    if (colonna == 0 || colonna == 2) {
        if (tasto == u'+' || tasto == u'-') {
            cella.testo = tasto == u'+' ? modDate::GiornoSuccessivo(cella.testo) : modDate::GiornoPrecedente(cella.testo);
            cella.inizioSelezione = int(cella.testo.size());
            cella.lunghezzaSelezione = 0;
            emit Modificato();
            return 0;
        }
        return tasto >= u'A' ? 0 : tasto;
    }
    if (colonna == 1)
        return Pagata(riga) ? 0 : modTastiera::ImportoKeyPress(tasto, cella, contabilita::CodiceMoneta(m_moneta));
    return tasto;
}

EsitoTasto ModelloScadenze::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers)
{
    // The amount of a paid due date cannot be cleared.
    if (tasto == Qt::Key_Delete && colonna == 1 && Pagata(riga))
        return EsitoTasto::Ingoiato;
    return EsitoTasto::NonGestito;
}

// ---- template rows ----

ModelloModelli::ModelloModelli(QList<RigaModello>& righe, QObject* genitore) : ModelloGriglia(genitore), m_righe(righe)
{
    ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Dare/Avere"), QStringLiteral("Importo")});
    m_tipi = {{QStringLiteral("TOT"), QStringLiteral("Totale")}, {QStringLiteral("NO"), QStringLiteral("Vuoto")}};
}

void ModelloModelli::AggiungiTipiImporto(const QList<Voce>& voci)
{
    m_tipi.append(voci);
    Aggiorna();
}

QList<Voce> ModelloModelli::ValoriColonna(int colonna) const
{
    if (colonna == 2)
        return {{QStringLiteral("D"), QStringLiteral("Dare")}, {QStringLiteral("A"), QStringLiteral("Avere")}};
    if (colonna == 3)
        return m_tipi;
    return {};
}

QString ModelloModelli::Mostra(int riga, int colonna) const
{
    const RigaModello& r = m_righe.at(riga);
    const auto mostraVoce = [this](int colonna, const QString& valore) {
        for (const Voce& v : ValoriColonna(colonna))
            if (v.valore.toString() == valore)
                return v.testo;
        return valore;
    };
    switch (colonna) {
    case 0: return r.idConto;
    case 1: return DescrizioneSottoconto(r.idConto);
    case 2: return mostraVoce(2, r.DareAvere);
    case 3: return mostraVoce(3, r.Tipo);
    }
    return {};
}

QString ModelloModelli::TestoModifica(int riga, int colonna) const
{
    const RigaModello& r = m_righe.at(riga);
    if (colonna == 2)
        return r.DareAvere;
    if (colonna == 3)
        return r.Tipo;
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloModelli::Controlla(int, int colonna, QString& testo) { return colonna != 0 || ControllaConto(testo); }

void ModelloModelli::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaModello& r = m_righe[riga];
    switch (colonna) {
    case 0: r.idConto = testo; break;
    case 2: r.DareAvere = testo; break;
    case 3: r.Tipo = testo; break;
    }
}

void ModelloModelli::AggiungiRiga() { modModelli::AggiungiRigaModello(m_righe); }

void ModelloModelli::EliminaRiga(int riga) { m_righe.removeAt(riga); }

char16_t ModelloModelli::FiltraTasto(int, int colonna, char16_t tasto, modTastiera::StatoCasella&)
{
    return colonna == 2 || colonna == 3 ? 0 : tasto;
}

// ---- the view ----

namespace {

// Opens a line edit with the column's key filter, or a list for a column with a value list;
// a refused value keeps the edit open on the old text.
class DelegatoGriglia : public QStyledItemDelegate {
public:
    explicit DelegatoGriglia(GrigliaRegistrazione* griglia) : QStyledItemDelegate(griglia), m_griglia(griglia) {}

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        ModelloGriglia* m = m_griglia->Modello();
        const QList<Voce> voci = m->ValoriColonna(indice.column());
        if (!voci.isEmpty()) {
            auto* lista = new QComboBox(genitore);
            for (const Voce& v : voci)
                lista->addItem(v.testo, v.valore);
            // Choosing an item ends the edit.
            connect(lista, &QComboBox::activated, this, [this, lista] {
                auto* d = const_cast<DelegatoGriglia*>(this);
                emit d->commitData(lista);
                emit d->closeEditor(lista, QAbstractItemDelegate::NoHint);
            });
            return lista;
        }
        auto* casella = new QLineEdit(genitore);
        // A filter may rewrite the text ("+" on a date), which does not count as typed.
        connect(casella, &QLineEdit::textChanged, casella, [casella] { casella->setProperty("cambiata", true); });
        const QPersistentModelIndex p(indice);
        filtrocasella::Applica(casella, [m, p](char16_t tasto, modTastiera::StatoCasella& cella) -> char16_t {
            return p.isValid() ? m->FiltraTasto(p.row(), p.column(), tasto, cella) : tasto;
        });
        return casella;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        const QString testo = indice.data(Qt::EditRole).toString();
        if (auto* lista = qobject_cast<QComboBox*>(editor)) {
            lista->setCurrentIndex(lista->findData(testo, Qt::UserRole, Qt::MatchFixedString));
            if (lista->currentIndex() < 0)
                lista->setCurrentIndex(lista->findData(testo.toInt()));
            return;
        }
        if (auto* casella = qobject_cast<QLineEdit*>(editor)) {
            // Not again while typing: the model's row count changes under an open editor.
            if (casella->property("caricata").toBool())
                return;
            casella->setText(testo);
            casella->selectAll();
            casella->setProperty("caricata", true);
            casella->setProperty("cambiata", false);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override
    {
        if (auto* lista = qobject_cast<QComboBox*>(editor)) {
            if (lista->currentIndex() >= 0)
                modello->setData(indice, lista->currentData().toString());
            return;
        }
        if (auto* casella = qobject_cast<QLineEdit*>(editor)) {
            if (casella->property("cambiata").toBool())
                modello->setData(indice, casella->text());
        }
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        auto* casella = qobject_cast<QLineEdit*>(oggetto);
        if (casella && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            const QModelIndex indice = m_griglia->currentIndex();
            ModelloGriglia* m = m_griglia->Modello();
            const EsitoTasto esito = m->TastoGiu(indice.row(), indice.column(), k->key(), k->modifiers());
            if (esito == EsitoTasto::Cambiato) {
                emit closeEditor(casella, QAbstractItemDelegate::NoHint);
                return true;
            }
            if (esito == EsitoTasto::Ingoiato)
                return true;
            QAbstractItemDelegate::EndEditHint passo = QAbstractItemDelegate::NoHint;
            const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab: break;  // along the row, below
            case Qt::Key_Return:
            case Qt::Key_Enter: passo = QAbstractItemDelegate::EditNextItem; break;
            default: return QStyledItemDelegate::eventFilter(oggetto, evento);
            }
            if (casella->property("cambiata").toBool()) {
                m_controllo = true;
                const bool accettato = m->setData(indice, casella->text());
                m_controllo = false;
                if (!accettato) {
                    casella->setText(indice.data(Qt::EditRole).toString());
                    casella->selectAll();
                    casella->setProperty("cambiata", false);
                    return true;
                }
                casella->setProperty("cambiata", false);
            }
            emit closeEditor(casella, passo);
            // The cell typed, not where a row added above moved the current one.
            if (tab)
                m_griglia->Tabula(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier), indice.row(), indice.column());
            return true;
        }
        // A list cell: Tab stores the item chosen and goes along the row as well.
        auto* lista = qobject_cast<QComboBox*>(oggetto);
        if (lista && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                const QModelIndex cella = m_griglia->currentIndex();
                emit commitData(lista);
                emit closeEditor(lista, QAbstractItemDelegate::NoHint);
                m_griglia->Tabula(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier), cella.row(), cella.column());
                return true;
            }
        }
        // The message of a refusal takes the focus: the check under way is not run again.
        if (casella && evento->type() == QEvent::FocusOut && m_controllo)
            return true;
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    GrigliaRegistrazione* m_griglia;
    bool m_controllo = false;
};

}  // namespace

GrigliaRegistrazione::GrigliaRegistrazione(QWidget* genitore) : QTableView(genitore)
{
    setItemDelegate(new DelegatoGriglia(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab is the grid's own: along the row, then out (Tabula).
    setTabKeyNavigation(true);
}

bool GrigliaRegistrazione::CellaLista(const QModelIndex& indice) const
{
    return m_modello && indice.isValid() && !m_modello->ValoriColonna(indice.column()).isEmpty()
           && (m_modello->flags(indice) & Qt::ItemIsEditable);
}

void GrigliaRegistrazione::ApriLista(const QModelIndex& indice)
{
    if (!CellaLista(indice))
        return;
    if (state() != QAbstractItemView::EditingState || currentIndex() != indice) {
        setCurrentIndex(indice);
        edit(indice);
    }
    if (auto* lista = qobject_cast<QComboBox*>(indexWidget(indice)))
        lista->showPopup();
}

void GrigliaRegistrazione::Tabula(bool avanti, int riga, int colonna)
{
    if (riga < 0) {
        riga = currentIndex().row();
        colonna = currentIndex().column();
    }
    if (m_modello && riga >= 0 && riga < m_modello->rowCount())
        for (int c = colonna + (avanti ? 1 : -1); c >= 0 && c < m_modello->columnCount(); c += avanti ? 1 : -1) {
            const QModelIndex cella = m_modello->index(riga, c);
            if (!isColumnHidden(c) && (m_modello->flags(cella) & Qt::ItemIsEditable)) {
                setCurrentIndex(cella);
                return;
            }
        }
    // Past the row's last cell (or before its first): the next field of the window.
    modFinestre::SpostaFuoco(this, avanti);
}

void GrigliaRegistrazione::mousePressEvent(QMouseEvent* evento)
{
    QTableView::mousePressEvent(evento);
    // A list opens at the first click.
    if (evento->button() == Qt::LeftButton)
        ApriLista(indexAt(evento->position().toPoint()));
}

void GrigliaRegistrazione::ImpostaModello(ModelloGriglia* modello)
{
    m_modello = modello;
    setModel(modello);
    connect(modello, &ModelloGriglia::VaiA, this, [this](int riga, int colonna) {
        QMetaObject::invokeMethod(
            this, [this, riga, colonna] { setCurrentIndex(model()->index(riga, colonna)); }, Qt::QueuedConnection);
    });
}

void GrigliaRegistrazione::LarghezzeColonne(const QStringList& campioni, int larga)
{
    QHeaderView* h = horizontalHeader();
    h->setStretchLastSection(false);
    for (int c = 0; c < (model() ? model()->columnCount() : 0); ++c) {
        const QString campione = campioni.value(c);
        if (c == larga) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
        } else if (campione.isEmpty()) {
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        } else {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            // The cell's text margins and the grid line on top of the text.
            const int testo = fontMetrics().horizontalAdvance(campione) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
            setColumnWidth(c, qMax(h->sectionSizeHint(c), testo));
        }
    }
}

void GrigliaRegistrazione::ConfermaModifica()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GrigliaRegistrazione::EliminaRigaCorrente()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !m_modello || m_modello->RigaNuova(i.row()))
        return false;
    return m_modello->removeRows(i.row(), 1);
}

void GrigliaRegistrazione::keyPressEvent(QKeyEvent* evento)
{
    const QModelIndex i = currentIndex();
    if (m_modello && i.isValid()) {
        const EsitoTasto esito = m_modello->TastoGiu(i.row(), i.column(), evento->key(), evento->modifiers());
        if (esito != EsitoTasto::NonGestito)
            return;
        if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::ControlModifier) {
            EliminaRigaCorrente();
            return;
        }
        if ((evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier)
            || (evento->key() == Qt::Key_Down && evento->modifiers() == Qt::AltModifier)) {
            ApriLista(i);
            return;
        }
    }
    switch (evento->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Tabula(evento->key() == Qt::Key_Tab && !(evento->modifiers() & Qt::ShiftModifier));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves through the cells as from a cell being typed: it never reaches the
        // window's default button.
        if (i.isValid()) {
            const QModelIndex dopo = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
            if (dopo.isValid())
                setCurrentIndex(dopo);
        }
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(evento);
}

void GrigliaRegistrazione::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente)
{
    QTableView::currentChanged(corrente, precedente);
    // Entering the new-row line starts from its first column.
    if (m_modello && corrente.isValid() && precedente.isValid() && m_modello->RigaNuova(corrente.row()) && corrente.column() != 0
        && precedente.row() != corrente.row())
        QMetaObject::invokeMethod(
            this, [this, r = corrente.row()] { setCurrentIndex(model()->index(r, 0)); }, Qt::QueuedConnection);
}

}  // namespace griglie
