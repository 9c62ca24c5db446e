// Feeds arbitrary criteria through the criterion SQL builders and runs what they write on a
// notebook schema: the first bytes choose the attribute, the condition, the value's kind and a
// grouping, the rest is the value's text. Whatever the value holds, the statements may fail
// but never change the notebook.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/unicode_sqlite.h"
#include "base/vector_list.h"
#include "criteria/filter_queries.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "storage/select_statement.h"

using namespace KestrinCore;

namespace {

constexpr size_t kChoiceBytes = 4;
constexpr int kConditions = 40;
constexpr int kValueTypes = 15;

Poco::Data::Session& Notebook() {
  static std::unique_ptr<Poco::Data::Session> session = [] {
    Poco::Data::SQLite::Connector::registerConnector();
    RegisterUnicodeExtension(0);
    auto opened = std::make_unique<Poco::Data::Session>("SQLite", ":memory:");
    CreateDatabaseSchemaForTest(*opened);
    return opened;
  }();
  return *session;
}

// Everything a statement could change: the schema and the rows ever written.
std::string Footprint(Poco::Data::Session& session) {
  std::string text;
  session << "SELECT group_concat(name) || ':' || total_changes() FROM sqlite_master",
      Poco::Data::Keywords::into(text), Poco::Data::Keywords::now;
  return text;
}

const Uuid& AttributeFor(uint8_t choice) {
  static const PocoUuid custom;
  const int index = choice % 45;
  if (index < 30) return SystemAttributeIdAt(index);
  if (index < 43) return VirtualAttributeIdAt(index - 30);
  return custom;
}

Value* ValueFor(uint8_t kind, const std::string& text) {
  const StringImpl string(text);
  const PocoUuid id;
  switch (static_cast<ValueType>(kind % kValueTypes)) {
    case ValueType::Boolean:
      return CreateBooleanValue(!text.empty() && text[0] % 2 == 0);
    case ValueType::DateTime:
      return CreateDateTimeValue(static_cast<int64_t>(text.size()) * 86400);
    case ValueType::Duration:
      return CreateDurationValue(static_cast<int64_t>(text.size()));
    case ValueType::Number:
      return CreateNumberValue(std::strtod(text.c_str(), nullptr));
    case ValueType::Note:
      return CreateNoteValue(id);
    case ValueType::Uuid:
      return CreateUuidValue(id);
    case ValueType::TextCollection: {
      VectorList<String*, DestroyReleasePolicy> texts;
      std::string part;
      for (char c : text + ",") {
        if (c != ',') {
          part += c;
          continue;
        }
        texts.Add(new StringImpl(part));
        part.clear();
      }
      return CreateTextCollectionValue(texts);
    }
    default:
      return CreateTextValue(string);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kChoiceBytes) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + kChoiceBytes, size - kChoiceBytes);
  const Uuid& attribute = AttributeFor(data[0]);
  const auto condition = static_cast<Condition>(data[1] % kConditions);
  const DestroyingPtr<Value> value(ValueFor(data[2], text));
  const DestroyingPtr<Criterion> criterion(CreateCriterion(&attribute, condition, value.get()));
  if (!criterion) return 0;
  const DestroyingPtr<CriteriaList> list(CreateCriteriaList());
  list->Add(*criterion);
  if (data[3] & 1) list->SetMatching(CriteriaMatching::Any);
  const DestroyingPtr<OrderSpec> order(
      CreateOrderSpec(AttributeFor(data[3] >> 1), value->GetValueType(), data[3] >> 7));

  Poco::Data::Session& session = Notebook();
  const std::string before = Footprint(session);
  std::vector<SqlScript> scripts;
  try {
    scripts.push_back(SelectNotesFromCriteriaQuery(list.get()).ToScript());
    scripts.push_back(CountNotesFromCriteriaQuery(list.get()).ToScript());
    scripts.push_back(
        SelectNotesFromPerspectiveQuery(list.get(), order.get(), {order.get()}).ToScript());
  } catch (const std::exception&) {
    // A condition, kind or null value a builder does not translate.
  }
  for (const SqlScript& script : scripts) {
    try {
      ExecuteSelectScript(session, script);
    } catch (const std::exception&) {
      // A statement that does not prepare or run changes nothing either.
    }
  }
  if (Footprint(session) != before) std::abort();
  return 0;
}
