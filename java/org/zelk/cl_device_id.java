package org.zelk;

/** An OpenCL cl_device_id handle, owned by the Java side. */
public final class cl_device_id extends NativePointerObject
{
    public cl_device_id()
    {
    }
}
