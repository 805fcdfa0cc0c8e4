#pragma once
// A read whose statements must agree with one another (a report's totals and its rows, a
// balance brought forward and the rows after it): while it lasts the connection holds one read
// transaction, so no other user's commit lands between two of its statements.
//
//     db::Lettura lettura(c);
//     const Importo riporto = ...;   // first statement
//     db::Cursore righe(c, ...);     // later statements see the same state
//
// With the rollback journal a read transaction holds off every commit until it ends (commits
// wait for it up to AttesaBlocchi): keep it to the reading, not to what is done afterwards.
// Inside a unit of work, or inside another read, it adds nothing: they already are one state.
// No unit of work may begin while it lasts.

namespace db {

class Connessione;

class Lettura {
public:
    // Throws ErroreDb when the read cannot begin (another user's commit under way past the wait).
    explicit Lettura(Connessione& c);
    ~Lettura();
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;
    // Ends the read early: later statements see other users' commits again.
    void Chiudi();

private:
    Connessione& m_c;
    bool m_aperta = false;
};

}  // namespace db
