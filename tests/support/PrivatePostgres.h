#pragma once
// A PostgreSQL server of the test program's own: initdb in a fresh folder below /tmp (as the
// account "nobody" when the tests run as root), listening only on a Unix socket in that folder,
// started at the first use and stopped by its PID when the program ends (the test programs' global
// environment stops it after the last test). A watcher process stops it and removes the folder
// also when the program dies before its end.

#include <memory>
#include <string>
#include <vector>

class CPrivatePostgres
{
public:
    // The program's server, started at the first call.
    static CPrivatePostgres& Get();
    // At the program's end: stops the server if one was started.
    static void StopIfStarted();

    CPrivatePostgres(const CPrivatePostgres&) = delete;
    CPrivatePostgres& operator=(const CPrivatePostgres&) = delete;
    ~CPrivatePostgres() { Stop(); }

    // "" when the server runs, else why it could not start.
    const std::string& GetError() const { return m_Error; }
    // A new, empty database for one test: the libpq connection text naming it (socket folder,
    // user, database; no password), or "" with the reason in error. name receives its name.
    std::string CreateDatabase(std::string& name, std::string& error);
    // The connection text of a database of the server.
    std::string GetConnection(const std::string& database) const;
    // Runs statements in the maintenance database; false with libpq's message in error.
    bool RunAdminSql(const std::string& sql, std::string& error) const;
    // Runs statements in the database of the connection text; false with libpq's message.
    bool RunSql(const std::string& connection, const std::string& sql, std::string& error) const;
    // The folder of psql and the other client programs.
    const std::string& GetBinFolder() const { return m_BinFolder; }
    // Ends the server (by the PID it wrote) and removes its folder.
    void Stop();

private:
    CPrivatePostgres() { Start(); }
    static std::unique_ptr<CPrivatePostgres>& GetInstance();
    void Start();
    bool StartWatcher();
    // Runs a server program, as the server's account when the tests run as root.
    bool RunAsServerAccount(const std::vector<std::string>& command, const char* what);

    std::string m_Folder;
    std::string m_BinFolder;
    std::string m_Error;
    int m_WatcherInput = -1;
    int m_WatcherPid = -1;
    int m_NextDatabase = 0;
};
