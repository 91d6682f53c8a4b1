#pragma once
// Where converted bytes go. The converter asks for room, fills it in place and
// commits what it used, so that nothing is copied a second time on the way out.

#include <cstddef>

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Room for at least `size` bytes (size <= Capacity()), valid until Commit.
  [[nodiscard]] virtual char* Reserve(std::size_t size) = 0;
  // The first `size` bytes of the room last reserved are output.
  virtual void Commit(std::size_t size) = 0;
  // The largest room one Reserve may ask for.
  [[nodiscard]] virtual std::size_t Capacity() const = 0;
  // True once writing has failed; later bytes are dropped.
  [[nodiscard]] virtual bool Failed() const = 0;

  // Outputs `size` bytes from `data`, in pieces of at most Capacity().
  [[nodiscard]] bool Append(const char* data, std::size_t size);
};
