#include "app/app_main.hpp"

int main(int argc, char** argv) {
  return wg::app_main(argc, argv, nullptr);
}
