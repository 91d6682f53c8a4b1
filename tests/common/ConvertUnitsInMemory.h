#pragma once
// Runs the unit converter over a byte string held in memory, in blocks of a
// chosen size, so that tests can end blocks anywhere, inside units included.

#include <string_view>

#include "ConvertInMemory.h"
#include "engine/UnitLineEndConverter.h"

inline InMemoryResult ConvertUnitsInBlocks(std::string_view input, UnitForm form, std::size_t block_size,
                                           std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory) {
  UnitLineEndConverter converter(form, block_size, carry_memory);
  StringSink sink;
  ConversionStatus status = FeedBlocks(converter, input, block_size, sink);
  if (status == ConversionStatus::Converted) status = converter.Finish(sink);
  return {sink.Bytes(), converter.LineCount(), status};
}
