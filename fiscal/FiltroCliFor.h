#pragma once
// The choice of parties the client and supplier prints share: clients or suppliers, a range of
// usual names and a type prefix, as conditions with their values bound.

#include <QDate>
#include <QString>
#include <QVariantList>

struct FiltroCliFor {
    bool Clienti = true;       // else suppliers
    QString NomeIni, NomeFin;  // blank: no limit; the end takes every name beginning with it
    QString Tipo;              // prefix of the party's type; blank: any

    // The name range and the type prefix on CliFor, each " AND ..."; their values appended.
    QString Condizioni(QVariantList& valori) const;
    // The journal rows on the kind's client or supplier accounts with competence in the
    // period, of the chosen parties (after WHERE); their values appended.
    QString RigheGiornale(const QDate& dal, const QDate& al, QVariantList& valori) const;

    // The two ways a journal row reaches a party, each a FROM up to its WHERE: through the
    // party's registration with VAT the article belongs to, or through the party the row is
    // tagged with (the registration, when any, joined all the same).
    static QString DaRegistrazione();
    static QString DaRiga();
};
