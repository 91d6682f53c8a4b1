// Command tables: each window class binds message numbers (ID_FIRST + control
// ID) to member handlers of its own, and names the table of its base class,
// which stands behind it. A class declares
//
//   static const TResponseTable<TMyDialog> ResponseTable;
//   const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }
//
// and defines the table in its own .cpp file:
//
//   const TResponseTable<TMyDialog> TMyDialog::ResponseTable{
//       &TDialog::ResponseTable,
//       {
//           {ID_FIRST + IDOK, &TMyDialog::Ok},
//           {ID_FIRST + 101, &TMyDialog::TMyDialogBrowse},
//       }};
#pragma once

#include "framework/TMessage.h"

#include <initializer_list>
#include <vector>

class TWindowsObject;

class TResponseTableBase {
 public:
  // Calls the handler bound to messageNumber, looking in this table first and
  // then in the base tables; false when none binds it.
  [[nodiscard]] virtual bool Dispatch(TWindowsObject& receiver, UINT messageNumber, TMessage& msg) const = 0;

 protected:
  ~TResponseTableBase() = default;
};

template <class T>
class TResponseTable final : public TResponseTableBase {
 public:
  using Handler = void (T::*)(TMessage&);
  struct Entry {
    UINT MessageNumber;
    Handler Handle;
  };

  TResponseTable(const TResponseTableBase* baseTable, std::initializer_list<Entry> entries)
      : BaseTable(baseTable), Entries(entries) {}

  // The receiver is a T: its virtual GetResponseTable returned this table or
  // the table of a class derived from T.
  bool Dispatch(TWindowsObject& receiver, UINT messageNumber, TMessage& msg) const override {
    for (const Entry& entry : Entries) {
      if (entry.MessageNumber == messageNumber) {
        (static_cast<T&>(receiver).*entry.Handle)(msg);
        return true;
      }
    }
    return BaseTable != nullptr && BaseTable->Dispatch(receiver, messageNumber, msg);
  }

 private:
  const TResponseTableBase* BaseTable;
  std::vector<Entry> Entries;
};
