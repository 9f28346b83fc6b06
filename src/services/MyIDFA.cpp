#include "services/MyIDFA.h"

namespace city {

MyIDFA::MyIDFA() : SystemBaseClass("MyIDFA", false) {}

}  // namespace city
