#pragma once
// A row grid described by one table of columns instead of a model written by hand: each
// column says its title, the member of the row it shows and takes, its editor (a box with a
// key filter, or a list) and its check. The rows are the window's (or its record's) list; the
// new-row line, Ctrl+Del and the refusals are the entry grid's.
//
//   ModelloRighe<RigaFornitoreArticolo> m(record.Fornitori, {
//       {"Fornitore", Testo(&Riga::NomeAbituale), ..., controlla},
//       {"Sc. 1", ...}}, [] { return Riga(); });

#include <QList>
#include <QString>
#include <functional>

#include "core/ui/Griglia.h"

namespace griglie {

template <class T>
struct ColonnaRiga {
    QString titolo;
    std::function<QString(const T&)> mostra;               // the member as shown
    std::function<void(T&, const QString&)> prendi;        // the text accepted into the member; none: read only
    std::function<bool(int riga, QString& testo)> controlla = {};  // may rewrite the text; false refuses (having told why)
    std::function<char16_t(char16_t, modTastiera::StatoCasella&)> filtro = {};  // the key filter of its box
    std::function<QList<Voce>()> valori = {};              // a list instead of a box
    bool destra = false;                                   // right aligned

    // A text member shown and taken as it is.
    static ColonnaRiga Testo(const QString& titolo, QString T::*membro)
    {
        return {titolo, [membro](const T& r) { return r.*membro; }, [membro](T& r, const QString& t) { r.*membro = t; }};
    }
};

template <class T>
class ModelloRighe : public ModelloGriglia {
public:
    // `nuova` makes the entry a value typed on the new-row line starts from.
    ModelloRighe(QList<T>& righe, QList<ColonnaRiga<T>> colonne, std::function<T()> nuova, QObject* genitore = nullptr)
        : ModelloGriglia(genitore), m_righe(righe), m_colonne(std::move(colonne)), m_nuova(std::move(nuova))
    {
        QStringList titoli;
        for (const ColonnaRiga<T>& c : m_colonne)
            titoli << c.titolo;
        ImpostaTitoli(titoli);
    }

    int NumeroRighe() const override { return int(m_righe.size()); }
    // The rows changed outside the grid (a value computed from another): shown again, the
    // cursor and any edit staying where they are.
    void RigheCambiate()
    {
        if (!m_righe.isEmpty())
            emit dataChanged(index(0, 0), index(NumeroRighe() - 1, Colonne() - 1));
    }
    QList<Voce> ValoriColonna(int colonna) const override
    {
        const auto& v = m_colonne.at(colonna).valori;
        return v ? v() : QList<Voce>();
    }
    char16_t FiltraTasto(int, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override
    {
        const auto& f = m_colonne.at(colonna).filtro;
        return f ? f(tasto, cella) : tasto;
    }

protected:
    int Colonne() const override { return int(m_colonne.size()); }
    QString Mostra(int riga, int colonna) const override { return m_colonne.at(colonna).mostra(m_righe.at(riga)); }
    bool AllineaADestra(int colonna) const override { return m_colonne.at(colonna).destra; }
    bool Modificabile(int colonna) const override { return bool(m_colonne.at(colonna).prendi); }
    bool Controlla(int riga, int colonna, QString& testo) override
    {
        const auto& c = m_colonne.at(colonna).controlla;
        return !c || c(riga, testo);
    }
    void Memorizza(int riga, int colonna, const QString& testo) override { m_colonne.at(colonna).prendi(m_righe[riga], testo); }
    void AggiungiRiga() override { m_righe.append(m_nuova ? m_nuova() : T()); }
    void EliminaRiga(int riga) override { m_righe.removeAt(riga); }

private:
    QList<T>& m_righe;
    QList<ColonnaRiga<T>> m_colonne;
    std::function<T()> m_nuova;
};

}  // namespace griglie
