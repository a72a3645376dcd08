#pragma once

#include <QString>
#include <optional>

namespace tempolog {

// What a read returns: no value (missing key or value), or a text.
// No value equals "" as text and false as a truth value; callers rely on both.
// A value that cannot be read (longer than any sane value) is no value too,
// but says so, for a caller that must not take it as missing.
class SettingValue {
public:
    SettingValue() = default;
    explicit SettingValue(QString text)
        : m_text(std::move(text))
    {
    }
    static SettingValue unreadable();
    bool hasValue() const { return m_text.has_value(); }
    bool isUnreadable() const { return m_unreadable; }
    QString text() const { return m_text.value_or(QString()); }
    // "True" (any case) or a non-zero number.
    bool isTrue() const;
    bool operator==(const QString &other) const { return text() == other; }

private:
    std::optional<QString> m_text;
    bool m_unreadable = false;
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
    // Longer values are refused as unreadable: the longest path the system
    // takes, and far more than any name, project or task.
    static constexpr int kMaxValueLength = 4096;

    QString filePath() const { return m_filePath; }
    bool keyExists() const;
    // Why a file that stands for the key cannot be read (a directory in its
    // place, no permission, not a text file, not in the settings form);
    // nothing when it can, or when there is none. While it cannot be read,
    // every read gives no value and nothing is written: it is never replaced.
    std::optional<QString> unreadableReason() const;
    // The same as the error the program reports: which file and why.
    // Throws AppError when the file cannot be read.
    void verifyReadable() const;

    void createSettingsKey(const QString &keyPath);
    void writeSetting(const QString &keyPath, const QString &valueName, const QString &value);
    SettingValue readSetting(const QString &keyPath, const QString &valueName) const;

    // The same on the program's one key.
    void write(const QString &valueName, const QString &value)
    {
        writeSetting(kKeyPath, valueName, value);
    }
    SettingValue read(const QString &valueName) const { return readSetting(kKeyPath, valueName); }

private:
    bool isOurKey(const QString &keyPath) const;
    QString writtenText(const QString &valueName) const;
    QString m_filePath;
};

} // namespace tempolog
