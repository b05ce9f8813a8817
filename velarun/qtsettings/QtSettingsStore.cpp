/*
 * Keeps the settings through QSettings in a line format of its own, registered under the "conf"
 * extension, so each value keeps its type: numbers come back as Int and texts as QString. Named
 * settings live under the "Settings/" group, and the window placement is a separate key beside it.
 * Every write and removal syncs at once and returns the QSettings status, so a failure reaches the
 * caller at that point. Reads return nothing when the stored type is not the one asked for.
 */
#include "velarun/qtsettings/QtSettingsStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velarun {

namespace {

// One value per line: "key=i:<decimal>" for numbers, "key=s:<percent-encoded UTF-8>" for texts.
bool readTypedFile(QIODevice& device, QSettings::SettingsMap& map) {
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        const qsizetype equals = line.indexOf('=');
        // Skipped lines are those that are empty, have no key before '=', are too short for a type
        // letter and colon, or lack the colon. For example, "a=i:5" has '=' at 1, size 5 ≥ 4 and
        // ':' at 3, so it is kept.
        if (line.isEmpty() || equals <= 0 || line.size() < equals + 3 || line.at(equals + 2) != ':') continue;
        const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(line.left(equals)));
        const char type = line.at(equals + 1);
        const QByteArray text = line.mid(equals + 3);
        if (type == 'i') {
            bool ok = false;
            const int value = text.toInt(&ok);
            // A number that does not parse, such as "a=i:" with no digits, leaves the key out, so
            // the reader's caller keeps its default.
            if (ok) map.insert(key, QVariant(value));
        } else if (type == 's') {
            map.insert(key, QVariant(QString::fromUtf8(QByteArray::fromPercentEncoding(text))));
        }
    }
    // Returns true even when lines were skipped, so one damaged line does not make the whole file
    // unreadable.
    return true;
}

bool writeTypedFile(QIODevice& device, const QSettings::SettingsMap& map) {
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // '/' stays unencoded so group separators remain readable, while '=' and other reserved
        // bytes in a key are escaped; the reader undoes this with fromPercentEncoding.
        QByteArray line = it.key().toUtf8().toPercentEncoding("/");
        // Any value that is not an Int is written as its text, so it is read back as a QString.
        if (it.value().typeId() == QMetaType::Int)
            line += "=i:" + QByteArray::number(it.value().toInt());
        else
            line += "=s:" + it.value().toString().toUtf8().toPercentEncoding();
        line += '\n';
        // A short write fails the whole save, which callers see as a status other than NoError
        // after sync().
        if (device.write(line) != line.size()) return false;
    }
    return true;
}

QSettings::Format typedFormat() {
    // The function-local static registers the format only once per process; each further
    // registration would add another format.
    static const QSettings::Format format = QSettings::registerFormat("conf", readTypedFile, writeTypedFile);
    return format;
}

QString key(const std::string& name) { return QStringLiteral("Settings/") + QString::fromStdString(name); }

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(typedFormat(), QSettings::UserScope, "Velarun", "Velarun")) {}

QtSettingsStore::QtSettingsStore(const std::string& filePath)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(filePath), typedFormat())) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::isUsable() const { return settings_->status() == QSettings::NoError; }

std::optional<std::int32_t> QtSettingsStore::readInt(const std::string& name) {
    const QVariant value = settings_->value(key(name));
    // A missing key gives an invalid QVariant, which fails this type test just as a text value
    // does.
    if (value.typeId() != QMetaType::Int) return std::nullopt;
    return value.toInt();
}

std::optional<std::string> QtSettingsStore::readString(const std::string& name) {
    const QVariant value = settings_->value(key(name));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

bool QtSettingsStore::writeInt(const std::string& name, std::int32_t value) {
    settings_->setValue(key(name), QVariant(static_cast<int>(value)));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool QtSettingsStore::writeString(const std::string& name, const std::string& value) {
    settings_->setValue(key(name), QVariant(QString::fromStdString(value)));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool QtSettingsStore::remove(const std::string& name) {
    settings_->remove(key(name));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::optional<std::string> QtSettingsStore::readWindowPlacement() {
    const QVariant value = settings_->value(QStringLiteral("VelarunWindow/WP"));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

bool QtSettingsStore::writeWindowPlacement(const std::string& placement) {
    settings_->setValue(QStringLiteral("VelarunWindow/WP"), QVariant(QString::fromStdString(placement)));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace velarun
