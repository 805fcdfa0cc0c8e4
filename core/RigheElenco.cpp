/*
 * Builds fixed-width report lines and column descriptions, with columns counted from 1. NomeEData
 * and Titolo right-align their last piece by padding the text before it through FinoA.
 */
#include "core/RigheElenco.h"

#include "core/modStampa.h"

namespace RigheElenco {

QString NomeEData(const QString& nome, const QDate& data, int lunghezza)
{
    const QString giorno = data.toString(QStringLiteral("dd/MM/yyyy"));
    // With a length of 80 the 10-character date starts at column 71: the name is padded to 70
    // characters and the date ends at 80.
    return FinoA(nome, lunghezza - int(giorno.size()) + 1) + giorno;
}

QString Titolo(const QString& titolo, int iniziali, int lunghezza, bool stampante)
{
    QString riga = QString(iniziali, u' ') + titolo;
    if (stampante) {
        const QString slot = modStampa::SegnapostoPagina();
        riga = FinoA(riga, lunghezza - int(slot.size()) + 1) + slot;
    }
    return riga;
}

modStampa::ColonnaStampa Testo(int inizio, int larghezza)
{
    modStampa::ColonnaStampa c;
    c.Inizio = inizio;
    c.Larghezza = larghezza;
    c.Intera = larghezza == 0;
    return c;
}

modStampa::ColonnaStampa Numero(int inizio, int larghezza)
{
    modStampa::ColonnaStampa c;
    c.Inizio = inizio;
    c.Larghezza = larghezza;
    c.Allineamento = modStampa::Allinea::Destra;
    c.Tipo = modStampa::Formato::Numero;
    return c;
}

QString FinoA(QString testo, int colonna)
{
    // Text already reaching the column is returned uncut, so what follows it moves right.
    if (testo.size() < colonna - 1)
        testo += QString(colonna - 1 - testo.size(), u' ');
    return testo;
}

}  // namespace RigheElenco
