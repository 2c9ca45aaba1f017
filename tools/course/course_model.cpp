/*
 * Looks a frame up by scanning the list, so the first duplicate wins.
 */
#include "course_model.h"

namespace zeft::course {

const Frame* DataSet::find(int number) const {
  for (const Frame& f : frames)
    if (f.number == number) return &f;
  return nullptr;
}

}  // namespace zeft::course
