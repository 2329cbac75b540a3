#include <iostream>

#include "app/sim_main.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return wg::sim_main(argc, argv, std::cin, std::cout, std::cerr);
}
