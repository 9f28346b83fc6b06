#include "services/MyUMP.h"

namespace city {

MyUMP::MyUMP() : SystemBaseClass("MyUMP", false) {}

}  // namespace city
