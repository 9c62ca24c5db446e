/*
 * Sorts the exception being handled by its type: SQLite I/O errors, unconnected sessions and null
 * pointers count as a lost connection.
 */
#include "storage/lost_connection.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Exception.h>

namespace KestrinCore {

bool IsLostConnection() {
  try {
    // Rethrows the current exception so that the handlers can match its type; with none being
    // handled, this would terminate the program.
    throw;
  } catch (const Poco::Data::SQLite::IOErrorException&) {
    return true;
  } catch (const Poco::Data::NotConnectedException&) {
    return true;
  } catch (const Poco::NullPointerException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace KestrinCore
