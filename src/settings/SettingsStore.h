#pragma once

#include <QString>
#include <optional>

namespace tempolog {

// What a read returns: no value (missing key or value), or a text.
// No value equals "" as text and false as a truth value; callers rely on both.
class SettingValue {
public:
    SettingValue() = default;
    explicit SettingValue(QString text) : m_text(std::move(text)) {}
    bool hasValue() const { return m_text.has_value(); }
    QString text() const { return m_text.value_or(QString()); }
    // "True" (any case) or a non-zero number.
    bool isTrue() const;
    bool operator==(const QString &other) const { return text() == other; }

private:
    std::optional<QString> m_text;
};

// The per-user settings key "Software\Tempolog", kept as an INI file
// ($XDG_CONFIG_HOME/Tempolog/Tempolog.conf). The file is the key: a write
// before the key has been created does nothing. Every call opens and closes
// the file; nothing is cached, so two running copies see each other's writes.
class SettingsStore {
public:
    explicit SettingsStore(QString filePath = defaultFilePath());
    static QString defaultFilePath();
    static inline const QString kKeyPath = QStringLiteral("Software\\Tempolog");

    QString filePath() const { return m_filePath; }
    bool keyExists() const;

    void createSettingsKey(const QString &keyPath);
    void writeSetting(const QString &keyPath, const QString &valueName, const QString &value);
    SettingValue readSetting(const QString &keyPath, const QString &valueName) const;

    // The same on the program's one key.
    void write(const QString &valueName, const QString &value) { writeSetting(kKeyPath, valueName, value); }
    SettingValue read(const QString &valueName) const { return readSetting(kKeyPath, valueName); }

private:
    bool isOurKey(const QString &keyPath) const;
    QString m_filePath;
};

} // namespace tempolog
