// A print system of the test's own: a cupsd with its own configuration,
// spool and state folders in a temporary folder, listening on 127.0.0.1 at
// a free port, and queues whose jobs land as files in a folder per queue.
// One runs for the whole test process (the print system's client library
// keeps the server it first talked to), and CUPS_SERVER points the process
// at it; without cupsd installed, CUPS_SERVER names a server socket that does
// not exist, so that no test ever reaches the machine's own print system.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PrivateCups
{
public:
    // The process's print system; started on first use.
    static PrivateCups& shared();
    ~PrivateCups();

    // Whether cupsd runs (false: not installed, or it would not start).
    bool running() const { return m_process && m_process->state() == QProcess::Running; }
    // Why it does not run.
    QString problem() const { return m_problem; }
    int port() const { return m_port; }

    // Adds a queue (raw: jobs pass as they come, a PDF from the program).
    bool addQueue(const QString& name);
    bool removeQueue(const QString& name);
    // Removes every queue: the list starts empty.
    void removeAllQueues();
    bool setDefault(const QString& name);
    QStringList queues() const;

    // The jobs the print system has taken for a queue, finished or not (a
    // job is taken before the program's print command returns).
    int jobsTaken(const QString& queue) const;
    // The files of the jobs a queue has received so far, oldest first.
    QStringList jobFiles(const QString& queue) const;
    // Waits (at most timeoutMs) until the queue has received count jobs;
    // returns the newest job's file, or empty.
    QString waitForJob(const QString& queue, int count, int timeoutMs = 20000) const;

private:
    PrivateCups();
    bool start();
    bool admin(const QStringList& args) const;
    QString outFolder(const QString& queue) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_lpadmin;
    QString m_lpstat;
    QString m_problem;
    int m_port = 0;
};

// Skips the test, saying why, when the private print system is not there.
#define REQUIRE_PRIVATE_CUPS()                                                                     \
    do {                                                                                           \
        if (!PrivateCups::shared().running())                                                      \
            GTEST_SKIP() << PrivateCups::shared().problem().toStdString();                         \
    } while (0)
