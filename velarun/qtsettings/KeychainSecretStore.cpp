#include "velarun/qtsettings/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include <qt6keychain/keychain.h>

namespace velarun {

namespace {

constexpr const char* kService = "Velarun";

// The keychain jobs report through the event loop; a command line program has no application
// object of its own, so one is made for them.
void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "velarun";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

enum class JobOutcome { Done, Failed, Unfinished };

// Runs a job to its end or the time limit.
JobOutcome runJob(QKeychain::Job& job, std::chrono::milliseconds timeLimit) {
    ensureApplication();
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeLimit, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec();
    if (!finished) return JobOutcome::Unfinished;
    return job.error() == QKeychain::NoError ? JobOutcome::Done : JobOutcome::Failed;
}

// A job that has not finished still belongs to the keychain's event handling: it deletes
// itself when it ends.
template <typename Job>
bool succeeded(std::unique_ptr<Job>& job, JobOutcome outcome) {
    if (outcome == JobOutcome::Unfinished) job.release()->setAutoDelete(true);
    return outcome == JobOutcome::Done;
}

}  // namespace

std::optional<std::string> KeychainSecretStore::readSecret(const std::string& name) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(QString::fromLatin1(kService));
    job->setKey(QString::fromStdString(name));
    if (!succeeded(job, runJob(*job, timeLimit_))) return std::nullopt;
    return job->textData().toStdString();
}

bool KeychainSecretStore::writeSecret(const std::string& name, const std::string& secret) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(QString::fromLatin1(kService));
    job->setKey(QString::fromStdString(name));
    job->setTextData(QString::fromStdString(secret));
    return succeeded(job, runJob(*job, timeLimit_));
}

}  // namespace velarun
