#pragma once
// The password of a login on a CSA server, kept in the desktop's keyring through qtkeychain under
// the program's service and the key "<name>@<host>:<port>". Where no keyring service runs (no
// Secret Service, no KWallet), the keeper says so once and the player types the password each
// time: it is never written to a file or a log (qtkeychain's fallback into a settings file stays
// off).

#include "csa/ServerList.h"

#include <QObject>
#include <QString>

namespace kesuramo {

class PasswordKeeper : public QObject {
    Q_OBJECT
  public:
    explicit PasswordKeeper(QString service = QStringLiteral("kesuramo"), QObject* parent = nullptr);

    static QString keyOf(const ServerEntry& server);

    // The password kept for the key: passwordRead, or nothingKept.
    void read(const QString& key);
    // Keeps the password for the key ("remember"); stored, or a failure through keyringMissing.
    void store(const QString& key, const QString& password);
    // Forgets it ("remember" unticked).
    void forget(const QString& key);

    // False once the keyring turned out to be missing: nothing is asked of it again.
    bool available() const { return available_; }

  signals:
    void passwordRead(const QString& key, const QString& password);
    void nothingKept(const QString& key);
    void stored(const QString& key);
    // Said once: why no password can be kept, for the player.
    void keyringMissing(const QString& why);

  private:
    void missing(const QString& detail);

    QString service_;
    bool available_ = true;
};

} // namespace kesuramo
