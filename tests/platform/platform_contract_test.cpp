#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/memory_platform.h"
#include "tests/platform/platform_contract.h"

namespace contract {

void PrintTo(const Case& contract_case, std::ostream* out) {
    *out << contract_case.name;
}

}  // namespace contract

namespace {

class PlatformContract : public testing::TestWithParam<contract::Case> {};

// The in-memory machine holds to every case, also those Wine cannot show.
TEST_P(PlatformContract, HoldsOnTheModel) {
    platform::MemoryPlatform machine;
    machine.AddFolder(L"C:\\Contract");
    machine.AddFile(L"C:\\Tools\\exit.exe");
    machine.on_exit_code = [](const platform::LaunchRequest& request) {
        return static_cast<uint32_t>(std::stoul(request.parameters));
    };
    contract::Scratch scratch{machine, L"C:\\Contract\\", L"SOFTWARE\\TavrixContract",
                              L"C:\\Tools\\exit.exe"};
    contract::Report report;
    GetParam().run(scratch, report);
    for (const std::string& failure : report.failures())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformContract, testing::ValuesIn(contract::Cases()),
                         [](const testing::TestParamInfo<contract::Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
