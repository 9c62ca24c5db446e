// Usage statistics as the rest of the program sees them: an event with a name, the time it was
// made, text attributes and numeric metrics, handed to the application's client, which records
// it for sending (and sends nothing while statistics are disabled). Until a client that sends is
// registered, the application's client keeps nothing.
#pragma once

#include <QDateTime>
#include <QString>
#include <map>

namespace Kestrin {

class AppAnalyticsEvent {
 public:
  explicit AppAnalyticsEvent(QString name);

  const QString& GetName() const { return name_; }
  // In UTC.
  const QDateTime& GetTime() const { return time_; }
  // An attribute already set keeps its value.
  void AddAttribute(const QString& name, const QString& value);
  // As attributes: a metric already set keeps its value.
  void AddMetric(const QString& name, double value);
  const std::map<QString, QString>& GetAttributes() const { return attributes_; }
  const std::map<QString, double>& GetMetrics() const { return metrics_; }

 private:
  QString name_;
  QDateTime time_;
  std::map<QString, QString> attributes_;
  std::map<QString, double> metrics_;
};

class AppAnalyticsClient {
 public:
  virtual ~AppAnalyticsClient() = default;
  virtual void Track(const AppAnalyticsEvent& event) = 0;
};

// Keeps nothing.
class NullAnalyticsClient : public AppAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent& event) override;
};

}  // namespace Kestrin
