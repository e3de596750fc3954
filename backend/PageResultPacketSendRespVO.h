#pragma once

#include <cstdint>
#include <vector>

#include "backend/LenientJson.h"

// One page of a list the backend hands out in pages.
template <typename T>
struct PageResultPacketSendRespVO {
    std::vector<T> list;
    int32_t total = 0;  // items in the whole list

    static PageResultPacketSendRespVO FromJson(const Json& json) {
        PageResultPacketSendRespVO page;
        lenient::Read(json, "list", page.list);
        lenient::Read(json, "total", page.total);
        return page;
    }
};
